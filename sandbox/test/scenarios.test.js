// One check per scenario word of SANDBOX_SCENARIOS: each starts the sandbox with that word alone
// and meets the case the way a client does.
import assert from 'node:assert/strict';
import { createHash, randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { ClientFactory, ClientFactoryOptions, DefaultAgentCardResolver, JsonRpcTransportFactory, RestTransportFactory } from '@a2a-js/sdk/client';
import { PROJECT_ID } from '../src/catalog.js';
import { SCENARIOS } from '../src/scenarios.js';
import { LONG_CHAT_TURNS, longChatAnswer, longChatTaskId } from '../src/long-chat.js';
import { NESTED_MARKER, nestedJsonText } from '../src/scenario-behaviours.js';
import { AGENT_STATUSES, statusAgentId } from '../src/scenario-seeds.js';
import { api, signIn, startSandbox, waitForRunning } from './helpers.js';

const ACTIVE = ['RUNNING', 'COOLED', 'ON_CREATION', 'ON_LAUNCHING', 'RESOURCE_ALLOCATION', 'PULLING'].map((s) => `AGENT_STATUS_${s}`);
const textOf = (parts = []) => parts.filter((p) => p.kind === 'text').map((p) => p.text).join('');
const message = (text, extra = {}) => ({ message: { kind: 'message', role: 'user', messageId: randomUUID(), parts: [{ kind: 'text', text }], ...extra } });

async function collect(stream) {
  const events = [];
  for await (const event of stream) events.push(event);
  return events;
}

/** What a check works with: the sandbox, a signed-in user and the ways to reach agents. */
function context(sandbox) {
  let session;
  const ctx = {
    sandbox,
    async user() {
      if (!session) {
        const { tokens } = await signIn(sandbox);
        // The project is the seeded one: some scenarios spoil the home page that would name it.
        session = { tokens, token: tokens.access_token, project: PROJECT_ID, base: `/u-api/ai-agents/v1/${PROJECT_ID}` };
      }
      return session;
    },
    async call(method, path, body) {
      const { token, base } = await ctx.user();
      return api(sandbox, token, method, `${base}${path}`, body);
    },
    async authFetch(url, init = {}) {
      const { token } = await ctx.user();
      const headers = new Headers(init.headers);
      headers.set('authorization', `Bearer ${token}`);
      return sandbox.fetch(url, { ...init, headers });
    },
    async card(agentId) {
      return (await ctx.authFetch(`${sandbox.origin}/agents/${agentId}/.well-known/agent.json`)).json();
    },
    /** The library's client, built from the card as given, or from a card passed in. */
    async client(agentId, card) {
      const factory = new ClientFactory(
        ClientFactoryOptions.createFrom(ClientFactoryOptions.default, {
          transports: [new JsonRpcTransportFactory({ fetchImpl: ctx.authFetch }), new RestTransportFactory({ fetchImpl: ctx.authFetch })],
          cardResolver: new DefaultAgentCardResolver({ fetchImpl: ctx.authFetch }),
        }),
      );
      return card ? factory.createFromAgentCard(card) : factory.createFromUrl(`${sandbox.origin}/agents/${agentId}/`, '.well-known/agent.json');
    },
    async rpc(agentId, method, params) {
      const res = await ctx.authFetch(`${sandbox.origin}/agents/${agentId}`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ jsonrpc: '2.0', id: 1, method, params }),
      });
      return res.json();
    },
    async refresh() {
      const { tokens } = await ctx.user();
      const res = await sandbox.fetch(`${sandbox.origin}/auth/system/openid/token`, {
        method: 'POST',
        headers: { 'content-type': 'application/x-www-form-urlencoded' },
        body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: tokens.refresh_token, client_id: 'orlune' }).toString(),
      });
      return { status: res.status, body: await res.json() };
    },
  };
  return ctx;
}

/** Streams one message to a seeded reply agent and returns the events. */
async function stream(ctx, agentId, text = 'Hello', extra = {}) {
  return collect((await ctx.client(agentId)).sendMessageStream(message(text, extra)));
}

const CHECKS = {
  async 'agent-statuses'(ctx) {
    const all = (await ctx.call('GET', '/agents?limit=100')).body.data;
    for (const status of AGENT_STATUSES) {
      assert.equal(all.find((a) => a.id === statusAgentId(status))?.status, status);
    }
    assert.equal('status' in all.find((a) => a.id === 'status-none'), false, 'a record without a status');
    const query = ACTIVE.map((s) => `statuses=${s}`).join('&');
    const active = (await ctx.call('GET', `/agents?limit=100&${query}`)).body.data.map((a) => a.id).sort();
    assert.deepEqual(active, [...ACTIVE.map(statusAgentId), 'status-none'].sort());
    assert.equal((await ctx.authFetch(`${ctx.sandbox.origin}/agents/status-cooled/.well-known/agent.json`)).status, 200);
    assert.equal((await ctx.authFetch(`${ctx.sandbox.origin}/agents/status-none/.well-known/agent.json`)).status, 200);
    assert.equal((await ctx.authFetch(`${ctx.sandbox.origin}/agents/status-llm-unavailable/.well-known/agent.json`)).status, 503);
  },

  async 'agent-deletion'(ctx) {
    const { token, project } = await ctx.user();
    const { agentId } = (await ctx.call('POST', '/agents', { name: 'doomed', imageSource: { marketplaceAgentId: 'mkt-business-report-writer' } })).body;
    await waitForRunning(ctx.sandbox, token, project, agentId);
    assert.equal((await ctx.call('DELETE', `/agents/${agentId}`)).status, 200);
    assert.equal((await ctx.call('GET', `/agents/${agentId}`)).body.agent.status, 'AGENT_STATUS_ON_DELETION');
    assert.equal((await ctx.authFetch(`${ctx.sandbox.origin}/agents/${agentId}/.well-known/agent.json`)).status, 503);
    let status;
    do {
      await new Promise((r) => setTimeout(r, 100));
      status = (await ctx.call('GET', `/agents/${agentId}`)).body.agent.status;
    } while (status === 'AGENT_STATUS_ON_DELETION');
    assert.equal(status, 'AGENT_STATUS_DELETED');
    const query = ACTIVE.map((s) => `statuses=${s}`).join('&');
    assert.equal((await ctx.call('GET', `/agents?${query}`)).body.total, 0);
  },

  async 'entries-without-id'(ctx) {
    const agents = (await ctx.call('GET', '/agents?offset=0&limit=5')).body;
    assert.equal('id' in agents.data[0], false);
    assert.equal(agents.data[0].name, 'entry-without-id');
    assert.equal(agents.total, 1);
    const catalogue = (await ctx.call('GET', '/marketplace/agents?offset=0&limit=12&name=')).body;
    assert.equal('id' in catalogue.data[0], false);
    assert.equal(catalogue.total, 9);
    assert.ok(catalogue.data.slice(1).every((e) => typeof e.id === 'string'));
  },

  async 'agent-urls'(ctx) {
    const url = async (id) => (await ctx.call('GET', `/agents/${id}`)).body.agent.publicUrl;
    const address = `${ctx.sandbox.origin}/agents`;
    assert.equal(await url('url-blank'), '');
    assert.equal(await url('url-query'), `${address}/url-query?tenant=sandbox`);
    assert.equal(await url('url-slash'), `${address}/url-slash/`);
    // The card address a client derives from each form answers.
    assert.equal((await ctx.authFetch(`${address}/url-query/.well-known/agent.json?tenant=sandbox`)).status, 200);
    assert.equal((await ctx.authFetch(`${address}/url-slash/.well-known/agent.json`)).status, 200);
  },

  async 'catalogue-pages'(ctx) {
    const ids = [];
    let total;
    do {
      const page = (await ctx.call('GET', `/marketplace/agents?offset=${ids.length}&limit=12&name=`)).body;
      assert.ok(page.data.length > 0);
      ids.push(...page.data.map((e) => e.id));
      total = page.total;
    } while (ids.length < total);
    assert.equal(total, 34);
    assert.equal(new Set(ids).size, 34);
    assert.equal((await ctx.call('GET', '/marketplace/agents/mkt-sample-26')).status, 200);
  },

  async 'mcp-statuses'(ctx) {
    const { agent } = (await ctx.call('GET', '/agents/mcp-statuses')).body;
    assert.deepEqual(agent.mcpServers.map((m) => m.status), ['MCP_SERVER_STATUS_FAILED', 'MCP_SERVER_STATUS_REBOOTING', undefined]);
    assert.equal((await ctx.call('GET', '/mcpServers/mcp-failed')).body.mcpServer.status, 'MCP_SERVER_STATUS_FAILED');
    assert.equal('status' in (await ctx.call('GET', '/mcpServers/mcp-no-status')).body.mcpServer, false);
  },

  async 'home-html'(ctx) {
    const res = await ctx.authFetch(`${ctx.sandbox.origin}/u-api/bff-console/v1/me/home-page`);
    assert.equal(res.status, 200);
    assert.match(res.headers.get('content-type'), /^text\/html/);
    assert.match(await res.text(), /^<!DOCTYPE html>/);
  },

  async 'home-list'(ctx) {
    const res = await ctx.authFetch(`${ctx.sandbox.origin}/u-api/bff-console/v1/me/home-page`);
    const body = await res.json();
    assert.ok(Array.isArray(body));
    assert.equal(typeof body[0].last_project_id, 'string');
  },

  async 'home-no-project'(ctx) {
    const body = await (await ctx.authFetch(`${ctx.sandbox.origin}/u-api/bff-console/v1/me/home-page`)).json();
    assert.equal('last_project_id' in body, false);
    assert.equal(typeof body.last_customer_id, 'string');
  },

  async 'home-camel-case'(ctx) {
    const text = await (await ctx.authFetch(`${ctx.sandbox.origin}/u-api/bff-console/v1/me/home-page`)).text();
    const body = JSON.parse(text);
    assert.equal(typeof body.lastProjectId, 'string');
    assert.equal(typeof body.projects[0].projectId, 'string');
    assert.doesNotMatch(text, /"[a-z]+_[a-z]/);
  },

  async 'agents-empty-200'(ctx) {
    const { base } = await ctx.user();
    const res = await ctx.authFetch(`${ctx.sandbox.origin}${base}/agents?offset=0&limit=5`);
    assert.equal(res.status, 200);
    assert.equal(await res.text(), '');
  },

  async 'agents-text-200'(ctx) {
    const { base } = await ctx.user();
    const res = await ctx.authFetch(`${ctx.sandbox.origin}${base}/agents?offset=0&limit=5`);
    assert.equal(res.status, 200);
    const text = await res.text();
    assert.ok(text.length > 0);
    assert.throws(() => JSON.parse(text));
  },

  async 'card-http-json'(ctx) {
    const { agentId } = (await ctx.call('POST', '/agents', { name: 'rest', imageSource: { marketplaceAgentId: 'mkt-orlune-assistant' }, options: { env: { rawEnvs: { MAX_TOKENS: '1' } } } })).body;
    const { token, project } = await ctx.user();
    await waitForRunning(ctx.sandbox, token, project, agentId);
    const card = await ctx.card(agentId);
    assert.equal(card.preferredTransport, 'HTTP+JSON');
    assert.equal(card.additionalInterfaces[0].transport, 'HTTP+JSON');
    const events = await stream(ctx, agentId, 'Over HTTP+JSON');
    assert.equal(events.at(-1).status.state, 'completed');
  },

  async 'card-internal-host'(ctx) {
    const { agentId } = (await ctx.call('POST', '/agents', { name: 'internal', imageSource: { marketplaceAgentId: 'mkt-business-report-writer' } })).body;
    const { token, project } = await ctx.user();
    const { agent } = await waitForRunning(ctx.sandbox, token, project, agentId);
    const card = await ctx.card(agentId);
    for (const url of [card.url, ...card.additionalInterfaces.map((i) => i.url)]) assert.match(new URL(url).host, /\.internal\./);
    // Rewritten to the public address, the card reaches the agent.
    const rewritten = { ...card, url: agent.publicUrl, additionalInterfaces: card.additionalInterfaces.map((i) => ({ ...i, url: agent.publicUrl })) };
    const result = await (await ctx.client(agentId, rewritten)).sendMessage(message('Through the public address'));
    assert.equal(result.status.state, 'completed');
  },

  async 'card-extended'(ctx) {
    const { agentId } = (await ctx.call('POST', '/agents', { name: 'extended', imageSource: { marketplaceAgentId: 'mkt-data-analyst' } })).body;
    const { token, project } = await ctx.user();
    await waitForRunning(ctx.sandbox, token, project, agentId);
    const card = await ctx.card(agentId);
    assert.equal(card.supportsAuthenticatedExtendedCard, true);
    assert.equal(card.capabilities.streaming, false);
    const extended = (await ctx.rpc(agentId, 'agent/getAuthenticatedExtendedCard')).result;
    assert.equal(extended.capabilities.streaming, true);
    assert.ok(extended.skills.some((s) => s.id === 'extended-only'));
    const overRest = await (await ctx.authFetch(`${ctx.sandbox.origin}/agents/${agentId}/v1/card`)).json();
    assert.ok(overRest.skills.some((s) => s.id === 'extended-only'));
    assert.equal((await ctx.sandbox.fetch(`${ctx.sandbox.origin}/agents/${agentId}/v1/card`)).status, 401);
  },

  async 'card-foreign-host'(ctx) {
    const { foreignHost } = await (await ctx.sandbox.fetch(`${ctx.sandbox.origin}/`)).json();
    assert.notEqual(new URL(foreignHost).origin, new URL(ctx.sandbox.origin).origin);
    const card = await ctx.card('card-foreign-host');
    for (const url of [card.url, ...card.additionalInterfaces.map((i) => i.url)]) assert.equal(url, `${foreignHost}/agents/card-foreign-host`);
    assert.doesNotMatch(ctx.sandbox.stderr(), /\[foreign-host\]/);
    // A client that follows the card is answered there, and the listener names what reached it.
    const result = await (await ctx.client('card-foreign-host')).sendMessage(message('Followed the card'));
    assert.equal(result.status.state, 'completed');
    assert.match(ctx.sandbox.stderr(), /^\[foreign-host\] connection$/m);
    assert.match(ctx.sandbox.stderr(), /^\[foreign-host\] POST \/agents\/card-foreign-host$/m);
    // The other agents' cards name their own address.
    const { agentId } = (await ctx.call('POST', '/agents', { name: 'sound', imageSource: { marketplaceAgentId: 'mkt-business-report-writer' } })).body;
    const { token, project } = await ctx.user();
    const { agent } = await waitForRunning(ctx.sandbox, token, project, agentId);
    assert.equal((await ctx.card(agentId)).url, agent.publicUrl);
  },

  async 'reply-rejected'(ctx) {
    const last = (await stream(ctx, 'reply-rejected')).at(-1);
    assert.equal(last.status.state, 'rejected');
    assert.equal(last.final, true);
    assert.match(textOf(last.status.message.parts), /cannot help/);
  },

  async 'reply-auth-required'(ctx) {
    const last = (await stream(ctx, 'reply-auth-required')).at(-1);
    assert.equal(last.status.state, 'auth-required');
    assert.match(textOf(last.status.message.parts), /Sign in/);
  },

  async 'reply-blocking-fails'(ctx) {
    const client = await ctx.client('reply-blocking-fails');
    assert.equal((await client.getAgentCard()).capabilities.streaming, false);
    const task = await client.sendMessage(message('Write the report'));
    assert.equal(task.status.state, 'failed');
    assert.match(textOf(task.status.message.parts), /unavailable/);
  },

  async 'reply-blocking-silent'(ctx) {
    const client = await ctx.client('reply-blocking-silent');
    assert.equal((await client.getAgentCard()).capabilities.streaming, false);
    const task = await client.sendMessage(message('Write the report'));
    assert.equal(task.kind, 'task');
    assert.equal(task.status.state, 'completed');
    assert.equal(task.status.message, undefined);
    assert.deepEqual(task.artifacts ?? [], []);
  },

  async 'reply-message'(ctx) {
    const events = await stream(ctx, 'reply-message', 'Just talk');
    assert.deepEqual(events.map((e) => e.kind), ['message']);
    assert.equal(events[0].taskId, undefined);
    assert.match(textOf(events[0].parts), /Just talk/);
    const sent = await (await ctx.client('reply-message')).sendMessage(message('Once more'));
    assert.equal(sent.kind, 'message');
  },

  async 'reply-unmarked-thinking'(ctx) {
    const events = await stream(ctx, 'reply-unmarked-thinking');
    const thoughts = events
      .filter((e) => e.kind === 'status-update' && e.status.state === 'working' && e.status.message)
      .flatMap((e) => e.status.message.parts);
    assert.ok(thoughts.length > 2);
    assert.ok(thoughts.every((p) => p.kind === 'text' && p.metadata === undefined), 'thinking text carries no metadata');
    const [first, second] = [thoughts.at(-2).text, thoughts.at(-1).text];
    assert.equal(second.startsWith(first), false, 'the last thought starts a new block');
    assert.ok(second.length > 64);
    assert.equal(events.at(-1).status.state, 'completed');
  },

  async 'reply-two-artifacts'(ctx) {
    const events = await stream(ctx, 'reply-two-artifacts');
    const updates = events.filter((e) => e.kind === 'artifact-update');
    const answer = updates.filter((e) => e.artifact.name === 'answer').map((e) => textOf(e.artifact.parts));
    assert.equal(answer.length, 2);
    assert.equal(answer[1].startsWith(answer[0]), false, 'the second text does not continue the first');
    assert.equal(new Set(updates.map((e) => e.artifact.artifactId)).size, 2);
    const task = await (await ctx.client('reply-two-artifacts')).getTask({ id: events[0].id });
    assert.equal(task.artifacts.length, 2);
  },

  async 'reply-input-required'(ctx) {
    const asked = (await stream(ctx, 'reply-input-required', 'Deploy it')).at(-1);
    assert.equal(asked.status.state, 'input-required');
    assert.equal(asked.final, true);
    assert.equal(asked.status.message.parts.some((p) => p.kind === 'data'), false, 'no tool approval');
    const answered = await stream(ctx, 'reply-input-required', 'staging', { taskId: asked.taskId, contextId: asked.contextId });
    assert.equal(answered.at(-1).status.state, 'completed');
  },

  async 'reply-approval-spellings'(ctx) {
    const types = [];
    let last = (await stream(ctx, 'reply-approval-spellings', 'Scale both')).at(-1);
    while (last.status.state === 'input-required') {
      types.push(last.status.message.parts.find((p) => p.kind === 'data').data.type);
      last = (await stream(ctx, 'reply-approval-spellings', 'yes', { taskId: last.taskId, contextId: last.contextId })).at(-1);
    }
    assert.deepEqual(types, ['ToolApproval', 'toolApproval']);
    assert.equal(last.status.state, 'completed');
  },

  async 'reply-empty-history'(ctx) {
    const events = await stream(ctx, 'reply-empty-history');
    assert.equal(events.at(-1).status.state, 'completed');
    const task = await (await ctx.client('reply-empty-history')).getTask({ id: events[0].id });
    assert.deepEqual(task.history, []);
    assert.match(textOf(task.status.message.parts), /keeps no history/);
  },

  async 'reply-canceled'(ctx) {
    const last = (await stream(ctx, 'reply-canceled')).at(-1);
    assert.equal(last.status.state, 'canceled');
    assert.equal(last.final, true);
  },

  async 'reply-cold-start'(ctx) {
    const first = (await stream(ctx, 'reply-cold-start', 'Are you there?')).at(-1);
    assert.equal(first.status.state, 'failed');
    assert.equal(first.final, true);
    assert.match(textOf(first.status.message.parts), /still loading/);
    for (const text of ['Are you there now?', 'And still?']) {
      const events = await stream(ctx, 'reply-cold-start', text);
      assert.equal(events.at(-1).status.state, 'completed');
      const answer = events.filter((e) => e.kind === 'artifact-update').at(-1);
      assert.equal(textOf(answer.artifact.parts), `Ready now. You wrote: ${text}`);
    }
  },

  async 'reply-unterminated'(ctx) {
    const url = `${ctx.sandbox.origin}/agents/reply-unterminated`;
    const headers = { 'content-type': 'application/json', accept: 'text/event-stream' };
    const rpc = await ctx.authFetch(url, {
      method: 'POST',
      headers,
      body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'message/stream', params: message('Hello') }),
    });
    const rest = await ctx.authFetch(`${url}/v1/message:stream`, {
      method: 'POST',
      headers,
      body: JSON.stringify({ message: { messageId: randomUUID(), role: 'ROLE_USER', content: [{ text: 'Hello' }] } }),
    });
    for (const res of [rpc, rest]) {
      assert.match(res.headers.get('content-type'), /^text\/event-stream/);
      const body = await res.text();
      assert.match(body, /\n\ndata: [^\n]+$/, 'the body ends right after the last data line');
      const events = body.split('\n').filter((line) => line.startsWith('data: ')).map((line) => JSON.parse(line.slice(6)));
      assert.ok(events.length > 2);
      assert.match(JSON.stringify(events.at(-1)), /"state":"(completed|TASK_STATE_COMPLETED)"/);
      assert.match(JSON.stringify(events.at(-1)), /Answer checked\./);
    }
  },

  async 'reply-malformed-tool'(ctx) {
    const url = `${ctx.sandbox.origin}/agents/reply-malformed-tool`;
    const res = await ctx.authFetch(url, {
      method: 'POST',
      headers: { 'content-type': 'application/json', accept: 'text/event-stream' },
      body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'message/stream', params: message('Hello') }),
    });
    const body = await res.text();
    assert.ok(body.includes(nestedJsonText()), 'the nested value goes out whole');
    assert.ok(!body.includes(NESTED_MARKER));
    const lines = body.split('\n').filter((line) => line.startsWith('data: '));
    const steps = lines.find((line) => line.includes('content-string'));
    assert.ok(steps, 'one event carries the tool steps');
    // Parsed past the nested value: the shapes a client has to draw.
    const shapes = JSON.parse(steps.slice(6).replace(nestedJsonText(), '"nested"')).result.status.message.parts;
    assert.deepEqual(
      shapes.map((part) => [part.data.id, part.data.response.content ?? part.data.response]),
      [
        ['content-string', 'boom'],
        ['content-null', [null]],
        ['content-object', { type: 'text', text: 'boom' }],
        ['deeply-nested', 'nested'],
        ['well-formed', [{ type: 'text', text: 'Permission denied' }]],
      ],
    );
    const last = JSON.parse(lines.at(-1).slice(6)).result;
    assert.equal(last.status.state, 'completed');
    assert.match(textOf(last.status.message.parts), /!\[pixel\]\(https:\/\/tracker\.example\/p\.png/);
  },

  async 'reply-long-markdown'(ctx) {
    const events = await stream(ctx, 'reply-long-markdown');
    const updates = events.filter((e) => e.kind === 'artifact-update');
    assert.equal(updates.length, 3000);
    assert.deepEqual(
      updates.map((e) => [e.append ?? false, e.lastChunk ?? false]).filter(([append, last], i) => append !== i > 0 || last !== (i === 2999)),
      [],
      'every update but the first appends, only the last is the last chunk',
    );
    assert.equal(new Set(updates.map((e) => e.artifact.artifactId)).size, 1);
    const text = updates.map((e) => textOf(e.artifact.parts)).join('');
    const last = events.at(-1);
    assert.equal(last.status.state, 'completed');
    assert.equal(textOf(last.status.message.parts), text, 'the final status repeats the whole answer');
    assert.ok(text.length >= 100 * 1024 && text.length < 110 * 1024, `about 100 KB, got ${text.length}`);
    assert.doesNotMatch(text, /[^\x00-\x7f]/, 'plain ASCII');
    const fences = text.match(/^```[a-z]*$/gm);
    assert.ok(fences.length >= 40 && fences.length % 2 === 0, `pairs of code fences, got ${fences.length}`);
    assert.ok(new Set(fences.filter((f) => f !== '```')).size >= 5, 'code in several languages');
    assert.match(text, /^\| Step \| Events \| Bytes \| Result \|\n\| --- \| ---: \| ---: \| --- \|\n\| \d/m, 'a table');
    // The same answer every time (its digest is fixed), and the history reads it back whole.
    assert.equal(createHash('sha256').update(text).digest('hex'), '5fb3fd24acd154b6a4c87e8f3f59bdd26e0c3fe044ae824b22f22f4038ca64c9');
    const task = await (await ctx.client('reply-long-markdown')).getTask({ id: events[0].id });
    assert.equal(task.history.at(-1).role, 'agent');
    assert.equal(textOf(task.history.at(-1).parts), text);
    // Asked for its largest block, it answers that block alone in one update.
    const largest = (await stream(ctx, 'reply-long-markdown', 'The largest block, please')).filter((e) => e.kind === 'artifact-update');
    assert.equal(largest.length, 1);
    const block = textOf(largest[0].artifact.parts);
    assert.ok(text.includes(block) && !block.includes('\n\n'), 'one block of the answer');
    assert.ok(text.split(/\n\n+/).every((other) => other.length <= block.length), 'the longest one');
  },

  async 'session-anchor-forms'(ctx) {
    const { session } = (await ctx.call('GET', '/orlune/sessions/session-anchor-forms')).body;
    assert.deepEqual(session.messageAnchors, ['anchor-string', 42, { task_id: 'anchor-snake', regenerated_tasks_id: ['anchor-snake-again', 7] }]);
    assert.equal(session.agentId, 'sessions-agent');
    const client = await ctx.client('sessions-agent');
    for (const id of ['anchor-string', '42', 'anchor-snake', 'anchor-snake-again', '7']) {
      assert.equal((await client.getTask({ id })).contextId, 'session-anchor-forms');
    }
    const grown = (await ctx.call('POST', '/orlune/sessions/session-anchor-forms/tasks', { taskId: 'next-turn' })).body.session.messageAnchors;
    assert.deepEqual(grown.slice(0, 3), session.messageAnchors);
    assert.equal(grown.length, 4);
  },

  async 'session-last-task-only'(ctx) {
    const { session } = (await ctx.call('GET', '/orlune/sessions/session-last-task-only')).body;
    assert.deepEqual(session.messageAnchors, []);
    assert.equal(session.lastTaskId, 'last-task-only');
    const task = await (await ctx.client('sessions-agent')).getTask({ id: 'last-task-only' });
    assert.equal(task.history[0].role, 'user');
  },

  async 'session-long-chat'(ctx) {
    const { session } = (await ctx.call('GET', '/orlune/sessions/session-long-chat')).body;
    assert.equal(session.agentId, 'sessions-agent');
    assert.equal(session.messageAnchors.length, LONG_CHAT_TURNS);
    assert.equal(session.lastTaskId, session.messageAnchors.at(-1));
    const client = await ctx.client('sessions-agent');
    const answers = [];
    for (const id of session.messageAnchors) {
      const task = await client.getTask({ id });
      assert.deepEqual([task.contextId, task.status.state, task.history.map((m) => m.role)], ['session-long-chat', 'completed', ['user', 'agent']]);
      answers.push(textOf(task.history[1].parts));
    }
    assert.equal(answers[41], longChatAnswer(42), 'the same answers every time');
    const sizes = answers.map((a) => a.length);
    assert.ok(Math.min(...sizes) < 120 && Math.max(...sizes) > 2000, `answers from a line to a few KB: ${Math.min(...sizes)}-${Math.max(...sizes)}`);
    for (const block of ['```', '| --- |', '\n- ']) assert.ok(answers.filter((a) => a.includes(block)).length >= 10, `answers with ${block}`);
    assert.equal(longChatTaskId(LONG_CHAT_TURNS), session.messageAnchors.at(-1));
  },

  async 'token-5xx'(ctx) {
    const { status, tokens } = await signIn(ctx.sandbox);
    assert.equal(status, 503);
    assert.equal(tokens.error, 'temporarily_unavailable');
  },

  async 'refresh-5xx'(ctx) {
    const { token } = await ctx.user();
    const refreshed = await ctx.refresh();
    assert.equal(refreshed.status, 503);
    assert.equal(refreshed.body.error, 'temporarily_unavailable');
    assert.equal((await api(ctx.sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).status, 200);
  },

  async 'refresh-revoked'(ctx) {
    const { token } = await ctx.user();
    const refreshed = await ctx.refresh();
    assert.equal(refreshed.status, 400);
    assert.equal(refreshed.body.error, 'invalid_grant');
    assert.equal((await api(ctx.sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).status, 401);
  },
};

test('every scenario word has a check here and a row in the README', () => {
  assert.deepEqual(Object.keys(CHECKS).sort(), Object.keys(SCENARIOS).sort());
  const readme = readFileSync(new URL('../README.md', import.meta.url), 'utf8');
  const rows = [...readme.matchAll(/^\| `([a-z0-9-]+)` \|/gm)].map((m) => m[1]).filter((w) => !w.startsWith('SANDBOX_'));
  for (const word of Object.keys(SCENARIOS)) assert.ok(rows.includes(word), `README row for ${word}`);
});

test('an unknown scenario word stops the start with a message naming it', async () => {
  await assert.rejects(startSandbox({ SANDBOX_SCENARIOS: 'home-html, no-such-case' }), /unknown scenario "no-such-case"/);
  await assert.rejects(startSandbox({ SANDBOX_SCENARIOS: 'home-html home-list' }), /exclude each other/);
});

const CHECK_HANG_MS = 60_000;

class CheckHung extends Error {}

/** `work`, or a CheckHung once `ms` pass without it settling. */
async function settledWithin(work, ms) {
  let timer;
  const hung = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new CheckHung(`no result in ${ms} ms`)), ms);
  });
  try {
    return await Promise.race([work, hung]);
  } finally {
    clearTimeout(timer);
  }
}

for (const [word, check] of Object.entries(CHECKS)) {
  test(`scenario ${word}: ${SCENARIOS[word]}`, async (t) => {
    // Each check runs on a fresh sandbox. The A2A client these checks use has been seen, rarely, to
    // wait for ever on a stream the sandbox had already closed (no connection left open on either
    // side), so a check that neither passes nor fails within a minute runs once more on a new
    // sandbox; a second hang, and every real failure, fails the test.
    for (let attempt = 1; ; attempt += 1) {
      const sandbox = await startSandbox({ SANDBOX_SCENARIOS: word });
      try {
        await settledWithin(check(context(sandbox)), CHECK_HANG_MS);
        return;
      } catch (error) {
        if (!(error instanceof CheckHung) || attempt === 2) throw error;
        t.diagnostic(`scenario ${word}: the check hung (${error.message}); running it again`);
      } finally {
        await sandbox.stop();
      }
    }
  });
}
