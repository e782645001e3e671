import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { test } from 'node:test';
import { api, signIn, startSandbox, waitForRunning } from './helpers.js';

/**
 * A chat with the report writer (it answers a blocking message/send at once) whose turns are
 * reported to the session service the way the client does it.
 */
async function openChat(sandbox) {
  const token = (await signIn(sandbox)).tokens.access_token;
  const project = (await api(sandbox, token, 'GET', '/u-api/bff-console/v1/me/home-page')).body.last_project_id;
  const base = `/u-api/ai-agents/v1/${project}`;
  const { agentId } = (await api(sandbox, token, 'POST', `${base}/agents`, {
    name: 'writer',
    imageSource: { marketplaceAgentId: 'mkt-business-report-writer' },
  })).body;
  const { agent } = await waitForRunning(sandbox, token, project, agentId);
  const session = (await api(sandbox, token, 'POST', `${base}/orlune/sessions`, { name: 'Regenerations', agentId })).body.session;
  const sessionPath = `${base}/orlune/sessions/${session.id}`;
  const chat = {
    /** Sends text in the chat's context and returns the id of the agent's task. */
    async send(text) {
      const res = await sandbox.fetch(agent.publicUrl, {
        method: 'POST',
        headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
        body: JSON.stringify({
          jsonrpc: '2.0',
          id: 1,
          method: 'message/send',
          params: { message: { kind: 'message', role: 'user', messageId: randomUUID(), parts: [{ kind: 'text', text }], contextId: session.id } },
        }),
      });
      const { result } = await res.json();
      return result.id;
    },
    async turn(text) {
      const taskId = await chat.send(text);
      await chat.report(taskId);
      return taskId;
    },
    report: (taskId) => api(sandbox, token, 'POST', `${sessionPath}/tasks`, { taskId }),
    regenerate: (taskId) => api(sandbox, token, 'POST', `${sessionPath}/tasks/${taskId}/regenerate`, {}),
    anchors: async () => (await api(sandbox, token, 'GET', sessionPath)).body.session.messageAnchors,
  };
  return chat;
}

const cases = [
  {
    name: 'the answer of the regenerated send joins the turn the request named',
    env: {},
    async play(chat) {
      const a = await chat.turn('Quarter one');
      const b = await chat.turn('Quarter two');
      assert.equal((await chat.regenerate(b)).status, 200);
      const b2 = await chat.turn('Quarter two');
      const c = await chat.turn('Quarter three');
      return [{ taskId: a, regeneratedTasksId: [] }, { taskId: b, regeneratedTasksId: [b2] }, { taskId: c, regeneratedTasksId: [] }];
    },
  },
  {
    name: 'a regeneration whose send never reports does not swallow the next turns',
    env: {},
    async play(chat) {
      const a = await chat.turn('Quarter one');
      await chat.regenerate(a);
      const b = await chat.turn('Quarter two');
      const again = await chat.turn('Quarter one');
      return [a, b, again].map((taskId) => ({ taskId, regeneratedTasksId: [] }));
    },
  },
  {
    name: 'a regeneration that has expired files the answer as a turn of its own',
    env: { SANDBOX_REGENERATE_MS: '0' },
    async play(chat) {
      const a = await chat.turn('Quarter one');
      await chat.regenerate(a);
      const a2 = await chat.turn('Quarter one');
      return [a, a2].map((taskId) => ({ taskId, regeneratedTasksId: [] }));
    },
  },
];

for (const { name, env, play } of cases) {
  test(name, async (t) => {
    const sandbox = await startSandbox(env);
    t.after(() => sandbox.stop());
    const chat = await openChat(sandbox);
    const expected = await play(chat);
    assert.deepEqual(await chat.anchors(), expected);
  });
}
