import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { api, signIn, startSandbox, waitForRunning } from './helpers.js';

let sandbox;
let token;
let project;
const agents = () => `/u-api/ai-agents/v1/${project}`;

before(async () => {
  sandbox = await startSandbox();
  token = (await signIn(sandbox)).tokens.access_token;
  project = (await api(sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).body.last_project_id;
});
after(() => sandbox?.stop());

const GIT_SECRET = { id: 'sec-5d0c6f1e-git-token', version: 'ver-1b7e4a90-git-token-v2' };

function launchBody(overrides = {}) {
  return {
    name: 'development-reviewer',
    description: 'Reviews code changes',
    options: {
      prompt: { systemPrompt: 'You review code.' },
      env: { rawEnvs: { GIT_HOST: 'git.example.com' }, secretEnvs: { GIT_TOKEN: GIT_SECRET } },
      scaling: { minScale: 1, maxScale: 1 },
    },
    instanceTypeId: '',
    exportedPorts: [],
    integrationOptions: {},
    imageSource: { marketplaceAgentId: 'mkt-development-reviewer' },
    mcpServers: [],
    mcpServerCatalogRequests: [
      {
        projectId: project,
        name: 'git-mcp',
        description: 'Reads repositories',
        imageSource: { marketplaceMcpServerId: 'mkt-mcp-git' },
        instanceTypeId: '',
        exposedPorts: [],
        scaling: {},
        environmentOptions: { rawEnvs: { GIT_HOST: 'git.example.com' }, secretEnvs: { GIT_TOKEN: GIT_SECRET } },
        allowedTools: ['list_branches', 'read_diff'],
      },
    ],
    ...overrides,
  };
}

test('requests without a valid token get 401, bad input 400, unknown ids 404, all as JSON', async () => {
  const none = await api(sandbox, null, 'GET', '/u-api/bff-console/v1/me/home-page');
  assert.equal(none.status, 401);
  assert.equal(typeof none.body.message, 'string');
  assert.equal((await api(sandbox, 'not-a-token', 'GET', `${agents()}/agents`)).status, 401);

  const malformed = await api(sandbox, token, 'POST', `${agents()}/agents`, '{"name": ');
  assert.equal(malformed.status, 400);
  assert.equal(typeof malformed.body.message, 'string');
  assert.equal((await api(sandbox, token, 'POST', `${agents()}/orlune/sessions`, '[1, 2]')).status, 400);
  assert.equal((await api(sandbox, token, 'GET', `${agents()}/agents?limit=many`)).status, 400);
  const missingSecret = launchBody({ options: { env: { rawEnvs: {}, secretEnvs: {} } } });
  assert.equal((await api(sandbox, token, 'POST', `${agents()}/agents`, missingSecret)).status, 400);

  assert.equal((await api(sandbox, token, 'GET', `${agents()}/agents/no-such-agent`)).status, 404);
  assert.equal((await api(sandbox, token, 'GET', '/u-api/ai-agents/v1/undefined/agents')).status, 404);
  assert.equal((await api(sandbox, token, 'GET', `${agents()}/marketplace/agents/no-such-entry`)).status, 404);
  assert.equal((await api(sandbox, token, 'GET', `${agents()}/mcpServers/no-such-server`)).status, 404);

  // The platform is still serving after all of that.
  assert.equal((await api(sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).status, 200);
});

test('home page, catalogue and secrets have the shapes the client reads', async () => {
  const home = (await api(sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).body;
  assert.ok(home.last_project_id && home.last_customer_id && home.last_platform);

  const firstPage = (await api(sandbox, token, 'GET', `${agents()}/marketplace/agents?offset=0&limit=5&name=`)).body;
  assert.equal(firstPage.data.length, 5);
  const rest = (await api(sandbox, token, 'GET', `${agents()}/marketplace/agents?offset=5&limit=5`)).body;
  assert.equal(firstPage.total, 8, 'without scenarios the catalogue is the demo one');
  assert.equal((await api(sandbox, token, 'GET', `${agents()}/agents`)).body.total, 0, 'and no agent is seeded');
  assert.equal(firstPage.data.length + rest.data.length, firstPage.total);
  assert.deepEqual((await api(sandbox, token, 'GET', `${agents()}/marketplace/agents?name=analyst`)).body.data.map((e) => e.name), ['data-analyst']);

  const { predefinedAgent } = (await api(sandbox, token, 'GET', `${agents()}/marketplace/agents/mkt-development-reviewer`)).body;
  assert.equal(predefinedAgent.environmentOptions.secretEnvs.GIT_TOKEN.isRequired, true);
  assert.equal(typeof predefinedAgent.recommendedSystemPrompt, 'string');
  assert.ok(Array.isArray(predefinedAgent.exposedPorts));
  assert.deepEqual(predefinedAgent.mcpServers[0].tools.map((t) => t.name), ['list_branches', 'read_diff', 'search_code']);

  const secrets = (await api(sandbox, token, 'GET', `/u-api/scsm/v2/secret/?projectId=${project}&depth=-1`)).body.secrets;
  assert.ok(secrets.some((s) => s.id === GIT_SECRET.id && s.primary.id === GIT_SECRET.version));
  assert.ok(secrets.some((s) => !s.primary), 'one secret has no primary version');
  assert.equal((await api(sandbox, token, 'GET', '/u-api/scsm/v2/secret/?depth=-1')).status, 400);
});

test('a launched agent moves from ON_CREATION to RUNNING with its MCP server, and deletion removes it', async () => {
  const created = await api(sandbox, token, 'POST', `${agents()}/agents`, launchBody());
  assert.equal(created.status, 200);
  const { agentId } = created.body;
  const { agent, seen } = await waitForRunning(sandbox, token, project, agentId);
  assert.equal(seen[0], 'AGENT_STATUS_ON_CREATION');
  assert.equal(agent.publicUrl, `${sandbox.origin}/agents/${agentId}`);
  assert.equal(agent.mcpServers.length, 1);
  assert.equal(agent.mcpServers[0].name, 'git-mcp');

  const listed = (await api(sandbox, token, 'GET', `${agents()}/agents?offset=0&limit=5&search=reviewer&statuses=AGENT_STATUS_RUNNING&statuses=AGENT_STATUS_COOLED`)).body;
  assert.ok(listed.data.some((a) => a.id === agentId));
  const failedOnly = (await api(sandbox, token, 'GET', `${agents()}/agents?statuses=AGENT_STATUS_FAILED`)).body;
  assert.equal(failedOnly.total, 0);

  // A given raw variable reads back as a string, one left out as its catalogue record.
  const { mcpServer } = (await api(sandbox, token, 'GET', `${agents()}/mcpServers/${agent.mcpServers[0].mcpServerId}`)).body;
  assert.equal(mcpServer.environmentOptions.rawEnvs.GIT_HOST, 'git.example.com');
  assert.deepEqual(mcpServer.environmentOptions.rawEnvs.GIT_BRANCH, { defaultValue: 'main', isRequired: false, description: 'Branch read when none is named' });
  assert.deepEqual(mcpServer.environmentOptions.secretEnvs.GIT_TOKEN, GIT_SECRET);

  assert.equal((await api(sandbox, token, 'DELETE', `${agents()}/agents/${agentId}`)).status, 200);
  assert.equal((await api(sandbox, token, 'GET', `${agents()}/agents/${agentId}`)).status, 404);
});

test('session anchors grow by one per reported task; sessions rename, list and delete', async () => {
  const { agentId } = (await api(sandbox, token, 'POST', `${agents()}/agents`, launchBody())).body;
  const created = await api(sandbox, token, 'POST', `${agents()}/orlune/sessions`, { name: 'Hello there', description: '', agentId, logoUri: '' });
  assert.equal(created.status, 200);
  const id = created.body.session.id;
  assert.deepEqual(created.body.session.messageAnchors, []);
  const sessionPath = `${agents()}/orlune/sessions/${id}`;
  const anchors = async () => (await api(sandbox, token, 'GET', sessionPath)).body.session.messageAnchors;

  await api(sandbox, token, 'POST', `${sessionPath}/tasks`, { taskId: 'task-1' });
  assert.equal((await anchors()).length, 1);
  await api(sandbox, token, 'POST', `${sessionPath}/tasks`, { taskId: 'task-2' });
  assert.equal((await anchors()).length, 2);
  await api(sandbox, token, 'POST', `${sessionPath}/tasks`, { taskId: 'task-2' });
  assert.equal((await anchors()).length, 2, 'a task reported twice is one anchor');
  assert.equal((await api(sandbox, token, 'POST', `${sessionPath}/tasks/task-2/regenerate`, {})).status, 200);
  assert.equal((await api(sandbox, token, 'POST', `${sessionPath}/tasks/unknown/regenerate`, {})).status, 404);
  assert.equal((await api(sandbox, token, 'POST', `${sessionPath}/tasks`, {})).status, 400);

  const renamed = await api(sandbox, token, 'PATCH', sessionPath, { name: 'Renamed', description: '', logoUri: '', isArchived: false });
  assert.equal(renamed.body.session.name, 'Renamed');
  assert.equal('pendingRegeneration' in renamed.body.session, false, 'the marker is the service\'s own');
  const list = (await api(sandbox, token, 'GET', `${agents()}/orlune/sessions?offset=0&limit=10&agentId=${agentId}&search=renam`)).body;
  assert.deepEqual(list.items.map((s) => s.id), [id]);
  assert.equal(list.total, 1);

  assert.equal((await api(sandbox, token, 'DELETE', sessionPath)).status, 200);
  assert.equal((await api(sandbox, token, 'GET', sessionPath)).status, 404);
});

test('changing console requests need the Origin of the API itself; reads do not', async () => {
  const { agentId } = (await api(sandbox, token, 'POST', `${agents()}/agents`, launchBody())).body;
  const sessionPath = `${agents()}/orlune/sessions/${(await api(sandbox, token, 'POST', `${agents()}/orlune/sessions`, { name: 'Origin', agentId })).body.session.id}`;
  const cases = [
    { method: 'POST', path: `${agents()}/orlune/sessions`, body: { name: 'x', agentId }, origin: undefined },
    { method: 'POST', path: `${agents()}/orlune/sessions`, body: { name: 'x', agentId }, origin: 'orlune-app://localhost' },
    { method: 'PATCH', path: sessionPath, body: { name: 'y' }, origin: 'https://elsewhere.example' },
    { method: 'DELETE', path: sessionPath, origin: `${sandbox.origin}.elsewhere.example` },
    { method: 'POST', path: `${sessionPath}/tasks`, body: { taskId: 't' }, origin: 'null' },
  ];
  for (const { method, path, body, origin } of cases) {
    const refused = await api(sandbox, token, method, path, body, { origin, referer: undefined });
    assert.equal(refused.status, 403, `${method} with Origin ${origin}`);
    assert.equal(refused.body.code, 7);
    assert.match(refused.body.message, /Origin/);
  }
  // Nothing of the refused requests happened.
  const session = (await api(sandbox, token, 'GET', sessionPath)).body.session;
  assert.equal(session.name, 'Origin');
  assert.deepEqual(session.messageAnchors, []);
  assert.equal((await api(sandbox, token, 'GET', sessionPath, undefined, { origin: 'https://elsewhere.example' })).status, 200);
  assert.equal((await api(sandbox, token, 'DELETE', sessionPath)).status, 200);
});

test('the console API grants CORS to no page origin, so a page-side client is refused as by the platform', async () => {
  for (const origin of ['https://elsewhere.example', 'orlune-app://localhost', 'http://127.0.0.1:1420', 'null']) {
    const preflight = await sandbox.fetch(`${sandbox.origin}/u-api/bff-console/v1/me/home-page`, {
      method: 'OPTIONS',
      headers: { origin, 'access-control-request-method': 'GET', 'access-control-request-headers': 'authorization' },
    });
    const read = await sandbox.fetch(`${sandbox.origin}/u-api/bff-console/v1/me/home-page`, {
      headers: { origin, authorization: `Bearer ${token}` },
    });
    assert.equal(read.status, 200);
    for (const res of [preflight, read]) {
      assert.equal(res.headers.get('access-control-allow-origin'), null, `CORS answer for ${origin}`);
      assert.equal(res.headers.get('access-control-allow-credentials'), null);
      await res.arrayBuffer();
    }
  }
});

test('the media host serves the six category pictures as PNG without a token', async () => {
  for (const category of ['business', 'chat', 'data', 'development', 'infrastructure', 'integrations']) {
    const res = await sandbox.fetch(`${sandbox.origin}/orlune-media/${category}.png`);
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('content-type'), 'image/png');
    assert.deepEqual([...new Uint8Array(await res.arrayBuffer()).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  }
  assert.equal((await sandbox.fetch(`${sandbox.origin}/orlune-media/unknown.png`)).status, 404);
});
