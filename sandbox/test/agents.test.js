import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { after, before, test } from 'node:test';
import {
  ClientFactory,
  ClientFactoryOptions,
  DefaultAgentCardResolver,
  JsonRpcTransportFactory,
  RestTransportFactory,
} from '@a2a-js/sdk/client';
import { api, signIn, startSandbox, waitForRunning } from './helpers.js';

let sandbox;
let token;
let project;

before(async () => {
  sandbox = await startSandbox({ SANDBOX_SLOW_MS: '3000', SANDBOX_LOG: '1' });
  token = (await signIn(sandbox)).tokens.access_token;
  project = (await api(sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).body.last_project_id;
});
after(() => sandbox?.stop());

const authFetch = (url, init = {}) => {
  const headers = new Headers(init.headers);
  headers.set('authorization', `Bearer ${token}`);
  return sandbox.fetch(url, { ...init, headers });
};

async function launch(marketplaceAgentId, env = { rawEnvs: {}, secretEnvs: {} }) {
  const created = await api(sandbox, token, 'POST', `/u-api/ai-agents/v1/${project}/agents`, {
    name: marketplaceAgentId.replace(/^mkt-/, ''),
    options: { env },
    imageSource: { marketplaceAgentId },
  });
  assert.equal(created.status, 200, JSON.stringify(created.body));
  return (await waitForRunning(sandbox, token, project, created.body.agentId)).agent;
}

/** The library's client for an agent, reading the card at ".well-known/agent.json" of its public address. */
function clientFor(agent, preferredTransports) {
  const factory = new ClientFactory(
    ClientFactoryOptions.createFrom(ClientFactoryOptions.default, {
      transports: [new JsonRpcTransportFactory({ fetchImpl: authFetch }), new RestTransportFactory({ fetchImpl: authFetch })],
      cardResolver: new DefaultAgentCardResolver({ fetchImpl: authFetch }),
      preferredTransports,
    }),
  );
  return factory.createFromUrl(`${agent.publicUrl}/`, '.well-known/agent.json');
}

const message = (text, extra = {}) => ({
  message: { kind: 'message', role: 'user', messageId: randomUUID(), parts: [{ kind: 'text', text }], ...extra },
});

async function collect(stream) {
  const events = [];
  for await (const event of stream) events.push(event);
  return events;
}

const textOf = (parts = []) => parts.filter((p) => p.kind === 'text').map((p) => p.text).join('');

test('the card needs the bearer token and offers both bindings', async () => {
  const agent = await launch('mkt-orlune-assistant', { rawEnvs: { MAX_TOKENS: '2048' }, secretEnvs: {} });
  const cardUrl = `${agent.publicUrl}/.well-known/agent.json`;
  assert.equal((await sandbox.fetch(cardUrl)).status, 401);
  const card = await (await authFetch(cardUrl)).json();
  assert.equal(card.url, agent.publicUrl);
  assert.equal(card.capabilities.streaming, true);
  assert.deepEqual(card.additionalInterfaces.map((i) => i.transport).sort(), ['HTTP+JSON', 'JSONRPC']);
  assert.equal((await authFetch(`${sandbox.origin}/agents/no-such-agent/.well-known/agent.json`)).status, 404);
});

test('an assistant streams thinking, a tool step and a Markdown answer; the session keeps one anchor per turn', async () => {
  const agent = await launch('mkt-orlune-assistant', { rawEnvs: { MAX_TOKENS: '2048' }, secretEnvs: {} });
  const client = await clientFor(agent);
  const { session } = (
    await api(sandbox, token, 'POST', `/u-api/ai-agents/v1/${project}/orlune/sessions`, { name: 'Two turns', description: '', agentId: agent.id, logoUri: '' })
  ).body;
  const sessionPath = `/u-api/ai-agents/v1/${project}/orlune/sessions/${session.id}`;

  const turn = async (text, parts = []) => {
    const request = message(text, { contextId: session.id });
    request.message.parts.push(...parts);
    const events = await collect(client.sendMessageStream(request));
    const taskId = events[0].kind === 'task' ? events[0].id : events[0].taskId;
    await api(sandbox, token, 'POST', `${sessionPath}/tasks`, { taskId });
    return { events, taskId };
  };

  const file = { kind: 'file', file: { name: 'notes.txt', mimeType: 'text/plain', bytes: Buffer.from('hello sandbox').toString('base64') } };
  const { events, taskId } = await turn('Show me an example', [file]);
  assert.equal(events[0].kind, 'task');
  const working = events.filter((e) => e.kind === 'status-update' && e.status.state === 'working');
  assert.ok(working.some((e) => e.status.message?.parts.some((p) => p.kind === 'text' && p.metadata?.adkThought === true)), 'thinking text');
  const steps = working.flatMap((e) => e.status.message?.parts ?? []).filter((p) => p.kind === 'data');
  assert.deepEqual(steps.map((p) => p.data.type), ['tool-call', 'tool-result']);
  const artifacts = events.filter((e) => e.kind === 'artifact-update');
  assert.ok(artifacts.length > 1);
  const answer = textOf(artifacts.at(-1).artifact.parts); // this agent resends the whole answer each time
  assert.match(answer, /```python/);
  assert.match(answer, /\| Step \| What happened \| Result \|/);
  assert.match(answer, /\| notes\.txt \| text\/plain \| 13 bytes \|/);
  const last = events.at(-1);
  assert.equal(last.kind, 'status-update');
  assert.equal(last.final, true);
  assert.equal(last.status.state, 'completed');

  // After the stream the task is still there, with its history from the user's message to the answer.
  const task = await client.getTask({ id: taskId });
  assert.equal(task.contextId, session.id);
  assert.equal(task.history[0].role, 'user');
  assert.equal(textOf(task.history.at(-1).parts), answer);

  const second = await turn('And once more');
  assert.notEqual(second.taskId, taskId);
  const anchors = (await api(sandbox, token, 'GET', sessionPath)).body.session.messageAnchors;
  assert.deepEqual(anchors.map((a) => a.taskId), [taskId, second.taskId]);
});

test('the chat history is read from the metadata of the send parameters, not from the message', async () => {
  const client = await clientFor(await launch('mkt-orlune-assistant', { rawEnvs: { MAX_TOKENS: '2048' }, secretEnvs: {} }));
  const history = [
    { role: 'user', id: 'm1', content: 'Hi' },
    { role: 'assistant', id: 'm2', content: 'Hello' },
  ];
  const cases = [
    { params: { metadata: { messageHistory: history, historyCount: 2 } }, expected: /had 2 earlier messages before this one/ },
    { params: { metadata: { historyCount: 1 } }, expected: /had 1 earlier message before this one/ },
    { message: { metadata: { messageHistory: history, historyCount: 2 } }, expected: /This is the first message of the chat/ },
  ];
  for (const { params = {}, message: extra = {}, expected } of cases) {
    const result = await client.sendMessage({ ...message('What did we say?', extra), ...params });
    assert.equal(result.status.state, 'completed');
    assert.match(textOf(result.artifacts[0].parts), expected, JSON.stringify({ params, extra }));
  }
});

test('the non-streaming agent answers message/send over HTTP+JSON', async () => {
  const agent = await launch('mkt-business-report-writer');
  const client = await clientFor(agent, ['HTTP+JSON']);
  assert.equal((await client.getAgentCard()).capabilities.streaming, false);
  const result = await client.sendMessage(message('Quarterly numbers'));
  assert.equal(result.kind, 'task');
  assert.equal(result.status.state, 'completed');
  assert.match(textOf(result.artifacts[0].parts), /\| Quarter \| Revenue \| Change \|/);
});

test('over HTTP+JSON, part metadata and file names travel as the binding defines them', async () => {
  const agent = await launch('mkt-orlune-assistant', { rawEnvs: { MAX_TOKENS: '2048' }, secretEnvs: {} });
  const file = { fileWithBytes: Buffer.from('hello sandbox').toString('base64'), mimeType: 'text/plain', name: 'notes.txt' };
  const res = await authFetch(`${agent.publicUrl}/v1/message:stream`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', accept: 'text/event-stream' },
    body: JSON.stringify({
      message: { messageId: randomUUID(), role: 'ROLE_USER', content: [{ text: 'Read this' }, { file, metadata: { source: 'test' } }] },
    }),
  });
  assert.match(res.headers.get('content-type'), /^text\/event-stream/);
  const events = (await res.text())
    .split('\n')
    .filter((line) => line.startsWith('data: '))
    .map((line) => JSON.parse(line.slice(6)));
  const statusParts = events.flatMap((e) => e.statusUpdate?.status?.message?.content ?? []);
  assert.ok(statusParts.some((p) => p.text && p.metadata?.adkThought === true), 'thinking parts keep their metadata');
  assert.ok(statusParts.some((p) => p.text && p.metadata?.adkThought === false), 'the answer part keeps its metadata');
  const answer = events.filter((e) => e.artifactUpdate).at(-1).artifactUpdate.artifact.parts[0].text;
  assert.match(answer, /\| notes\.txt \| text\/plain \| 13 bytes \|/, 'the agent got the file name');

  const taskId = events[0].task.id;
  const task = await (await authFetch(`${agent.publicUrl}/v1/tasks/${taskId}`)).json();
  assert.deepEqual(task.history[0].content[1].file.name, 'notes.txt');
  assert.deepEqual(task.history[0].content[1].metadata, { source: 'test' });
  assert.equal(task.status.message.content[0].metadata.adkThought, false);
});

test('the failing agent ends failed with a text; the approval agent asks, then continues the same task', async () => {
  const failing = await clientFor(await launch('mkt-integrations-broker'));
  const failed = (await collect(failing.sendMessageStream(message('Sync my contacts')))).at(-1);
  assert.equal(failed.status.state, 'failed');
  assert.match(textOf(failed.status.message.parts), /connection refused/);

  const approval = await clientFor(await launch('mkt-infrastructure-operator', { rawEnvs: { CLUSTER_NAME: 'sandbox-cluster' }, secretEnvs: {} }));
  const asked = (await collect(approval.sendMessageStream(message('Restart billing')))).at(-1);
  assert.equal(asked.status.state, 'input-required');
  assert.equal(asked.final, true);
  const request = asked.status.message.parts.find((p) => p.kind === 'data').data;
  assert.equal(request.type, 'tool-approval');
  assert.equal(typeof request.reasoning, 'string');
  assert.ok(Array.isArray(request.options));
  assert.equal(asked.status.message.taskId, asked.taskId);

  const continued = await collect(approval.sendMessageStream(message('yes', { taskId: asked.taskId, contextId: asked.contextId })));
  assert.ok(continued.every((e) => e.taskId === asked.taskId));
  assert.equal(continued.at(-1).status.state, 'completed');
  const task = await approval.getTask({ id: asked.taskId });
  assert.deepEqual(task.history.filter((m) => m.role === 'user').map((m) => textOf(m.parts)), ['Restart billing', 'yes']);
});

test('a slow task left mid-stream is resumed with tasks/resubscribe and finishes', async () => {
  const client = await clientFor(await launch('mkt-deep-research'));
  const leave = new AbortController();
  let taskId;
  await assert.rejects(async () => {
    for await (const event of client.sendMessageStream(message('Compare the options'), { signal: leave.signal })) {
      taskId ??= event.kind === 'task' ? event.id : event.taskId;
      if (event.kind === 'status-update') leave.abort();
    }
  });
  assert.equal((await client.getTask({ id: taskId })).status.state, 'working');

  const resumed = await collect(client.resubscribeTask({ id: taskId }));
  assert.equal(resumed[0].kind, 'task');
  assert.equal(resumed[0].status.state, 'working');
  assert.equal(resumed.at(-1).status.state, 'completed');
  const done = await client.getTask({ id: taskId });
  assert.match(textOf(done.artifacts[0].parts), /^## Research notes/);

  // The request log names each call's JSON-RPC method, and the stream the client left.
  const path = new URL(client.agentCard?.url ?? (await client.getAgentCard()).url).pathname;
  const calls = () =>
    sandbox
      .stderr()
      .split('\n')
      .filter((line) => line.startsWith(`[sandbox] POST ${path} 200 `))
      .map((line) => line.replace(/^.* ms /, ''));
  for (let waited = 0; calls().length < 4 && waited < 5000; waited += 50) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(calls(), ['message/stream (closed by the client)', 'tasks/get', 'tasks/resubscribe', 'tasks/get']);
});
