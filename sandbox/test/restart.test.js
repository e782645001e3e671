import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { api, signIn, startSandbox, waitForRunning } from './helpers.js';

test('a restart keeps certificates, sign-in, agents, chats and agent tasks', async (t) => {
  const stateDir = mkdtempSync(join(tmpdir(), 'orlune-sandbox-restart-'));
  t.after(() => rmSync(stateDir, { recursive: true, force: true }));

  const first = await startSandbox({}, { stateDir });
  let tokens, project, agentId, sessionId, taskId, caBefore;
  try {
    tokens = (await signIn(first)).tokens;
    project = (await api(first, tokens.access_token, 'GET', '/u-api/bff-console/v1/me/home-page')).body.last_project_id;
    const base = `/u-api/ai-agents/v1/${project}`;
    agentId = (await api(first, tokens.access_token, 'POST', `${base}/agents`, {
      name: 'business-report-writer',
      imageSource: { marketplaceAgentId: 'mkt-business-report-writer' },
    })).body.agentId;
    const { agent } = await waitForRunning(first, tokens.access_token, project, agentId);
    sessionId = (await api(first, tokens.access_token, 'POST', `${base}/orlune/sessions`, { name: 'Kept', agentId })).body.session.id;
    const sent = await first.fetch(agent.publicUrl, {
      method: 'POST',
      headers: { authorization: `Bearer ${tokens.access_token}`, 'content-type': 'application/json' },
      body: JSON.stringify({
        jsonrpc: '2.0',
        id: 1,
        method: 'message/send',
        params: { message: { kind: 'message', role: 'user', messageId: randomUUID(), contextId: sessionId, parts: [{ kind: 'text', text: 'Remember me' }] } },
      }),
    });
    taskId = (await sent.json()).result.id;
    await api(first, tokens.access_token, 'POST', `${base}/orlune/sessions/${sessionId}/tasks`, { taskId });
    caBefore = readFileSync(first.caPath, 'utf8');
  } finally {
    await first.stop();
  }
  assert.equal(statSync(join(stateDir, 'ca.key')).mode & 0o777, 0o600);

  const second = await startSandbox({ SANDBOX_PORT: first.port }, { stateDir });
  try {
    assert.equal(readFileSync(second.caPath, 'utf8'), caBefore);
    const base = `/u-api/ai-agents/v1/${project}`;
    const { agent } = (await api(second, tokens.access_token, 'GET', `${base}/agents/${agentId}`)).body;
    assert.equal(agent.status, 'AGENT_STATUS_RUNNING');
    const { session } = (await api(second, tokens.access_token, 'GET', `${base}/orlune/sessions/${sessionId}`)).body;
    assert.deepEqual(session.messageAnchors, [{ taskId, regeneratedTasksId: [] }]);

    const read = await second.fetch(agent.publicUrl, {
      method: 'POST',
      headers: { authorization: `Bearer ${tokens.access_token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ jsonrpc: '2.0', id: 2, method: 'tasks/get', params: { id: taskId } }),
    });
    const task = (await read.json()).result;
    assert.equal(task.status.state, 'completed');
    assert.equal(task.history[0].parts[0].text, 'Remember me');

    // The refresh token issued before the restart still works.
    const refreshed = await second.fetch(`${second.origin}/auth/system/openid/token`, {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: tokens.refresh_token, client_id: 'orlune' }).toString(),
    });
    assert.equal(refreshed.status, 200);
  } finally {
    await second.stop();
  }
});
