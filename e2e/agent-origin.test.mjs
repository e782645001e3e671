// An agent whose card names another host, in the real shell: the chat refuses that host before
// anything is sent (the sandbox's foreign listener sees no connection at all), says so naming both
// hosts, and the next chat with a sound agent answers as usual.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, present } from './lib/chat-page.mjs';
import { sandboxOrigin } from './lib/sandbox.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const FOREIGN_ORIGIN = 'https://127.0.0.1:8444';

describe('an agent card that names another host', () => {
  let signedIn;
  let sandbox;
  let shell;
  let page;
  const foreignLines = () => sandbox.output().split('\n').filter((line) => line.startsWith('[foreign-host]'));

  before(async () => {
    signedIn = await startSignedInShell({
      sandboxEnv: { SANDBOX_SCENARIOS: 'agent-statuses,card-foreign-host', SANDBOX_FOREIGN_PORT: '8444' },
    });
    ({ sandbox, shell } = signedIn);
    page = chatPage(shell.session);
  });

  after(async () => {
    await signedIn?.stop();
  });

  it('sends nothing to that host and names both hosts in the chat', async () => {
    const { open, text, type, waitFor } = page;
    await waitFor(present('[data-catalogue-header]'));
    await open('/chat?agentId=card-foreign-host');
    await waitFor(present('[data-agent-availability="ready"]'));
    await waitFor(present('[data-screen="chat"] textarea'));
    await type('[data-screen="chat"] textarea', `Мой секретный вопрос${ENTER}`);

    await waitFor(present('[data-error-bubble]'), REPLY_MS);
    const error = await text('[data-error-bubble]');
    assert.match(error, new RegExp(`points to ${FOREIGN_ORIGIN}, not to the agent's own address ${sandboxOrigin}`));
    assert.equal(await page.count('[data-message][data-role="user"]'), 1);
    assert.deepEqual(foreignLines(), []);
  });

  it('answers the next chat with a sound agent, and the foreign host still saw nothing', async () => {
    const { open, type, waitFor } = page;
    await open('/chat?agentId=status-running');
    await waitFor(present('[data-agent-availability="ready"]'));
    await waitFor(present('[data-screen="chat"] textarea'));
    await type('[data-screen="chat"] textarea', `Привет${ENTER}`);
    await waitFor(present('[data-role="assistant"] button[aria-label="Копировать"]'), REPLY_MS);
    assert.equal(await page.count('[data-error-bubble]'), 0);
    assert.deepEqual(foreignLines(), []);
  });
});
