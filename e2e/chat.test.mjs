// Chatting with agents in the real shell, signed in, against the sandbox's agents: the first
// message from the agent page creates a chat named by it and is sent once, the reply streams with
// its thinking and a tool card, a retry makes a second version, and a failing agent's error shows
// under its answer.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

describe('chat in the shell', () => {
  let signedIn;
  let shell;
  let page;
  let platform;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_SCENARIOS: 'agent-statuses,reply-rejected' } });
    shell = signedIn.shell;
    page = chatPage(shell.session);
    platform = platformOf(signedIn.sandbox, signedIn.environment);
  });

  after(async () => {
    await signedIn?.stop();
  });

  it('sends a one-word first message from the agent page once and streams the reply', async () => {
    const { click, open, run, type, waitFor } = page;
    await waitFor(present('[data-catalogue-header]'));
    await open('/chat?agentId=status-running');
    await waitFor(present('[data-agent-availability="ready"]'));
    await waitFor(present('[data-screen="chat"] textarea'));
    await type('[data-screen="chat"] textarea', `Привет${ENTER}`);

    await waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`);
    const id = await page.chatId();
    await waitFor(present('[data-message][data-role="user"]'));
    // The reply streams: the thinking label shimmers before the answer is done.
    await waitFor(present('[data-role="assistant"] [data-reasoning-label]'));
    await waitFor(present('[data-role="assistant"] button[aria-label="Копировать"]'), REPLY_MS);
    assert.match(await run(`return document.querySelector('[data-role="assistant"] [data-reasoning-label]').textContent;`), /^Думал/);
    // The thinking folds away when the answer is done; opened again it shows the tool's card.
    await waitFor(`return document.querySelector('[data-role="assistant"] [data-reasoning]')?.dataset.open === 'false';`);
    await click('[data-role="assistant"] [data-reasoning] button');
    await waitFor(present('[data-role="assistant"] [data-tool]'));
    assert.ok(await run(`return !!document.querySelector('[data-role="assistant"] [data-markdown]');`));

    // Sent exactly once, and the chat is named by the word.
    assert.equal(await run(`return document.querySelectorAll('[data-message][data-role="user"]').length;`), 1);
    assert.equal(
      await run(`return document.querySelector('[data-message][data-role="user"]').textContent.includes('Привет');`),
      true,
    );
    const sessions = await platform.sessionsOf('status-running');
    const created = sessions.find((entry) => entry.id === id);
    assert.ok(created, `session ${id} is listed: ${JSON.stringify(sessions).slice(0, 300)}`);
    assert.equal(created.name, 'Привет');
  });

  it('a retry makes a second version of the answer', async () => {
    const { click, run, waitFor } = page;
    await click('[data-role="assistant"] button[aria-label="Повторить"]');
    await waitFor(`return document.querySelector('[data-version-label]')?.textContent === '2 из 2';`, REPLY_MS);
    await waitFor(present('[data-role="assistant"] button[aria-label="Копировать"]'), REPLY_MS);
    // Pressed from the page: the thinking folding away under a finished answer moves the switcher.
    await waitFor(`
      const label = document.querySelector('[data-version-label]')?.textContent;
      if (label === '2 из 2') document.querySelector('[data-role="assistant"] button[aria-label="Предыдущая версия"]').click();
      return label === '1 из 2';`);
    assert.equal(await run(`return document.querySelectorAll('[data-message][data-role="user"]').length;`), 1);
  });

  it("shows a failing agent's error under its answer", async () => {
    const { open, run, type, waitFor } = page;
    await open('/chat?agentId=reply-rejected');
    await waitFor(present('[data-agent-availability="ready"]'));
    await waitFor(present('[data-screen="chat"] textarea'));
    await type('[data-screen="chat"] textarea', `Сделай${ENTER}`);
    await waitFor(present('[data-message][data-role="assistant"] [data-error-bubble]'), REPLY_MS);
    const error = await run(`return document.querySelector('[data-error-bubble]').textContent;`);
    assert.ok(error.trim().length > 0);
    assert.equal(await run(`return document.querySelectorAll('[data-message][data-role="user"] [data-error-bubble]').length;`), 0);
  });

  it("renames and deletes a chat from the agent page's chats tab", async () => {
    const { click, find, open, run, type, waitFor } = page;
    const agentPage = '/chat?agentId=status-running';
    const firstRowNamed = (name) =>
      `return document.querySelector('[data-chat-row] [data-chat-row-name]')?.textContent === ${JSON.stringify(name)};`;
    const openMenuOfFirstRow = async () => {
      await shell.session.hover(await find('[data-chat-row]'));
      await waitFor(`return getComputedStyle(document.querySelector('[data-chat-row-more]').parentElement).opacity === '1';`);
      await click('[data-chat-row-more]');
      await waitFor(present('[role="menuitem"]'));
    };
    const chooseFromMenu = (label) =>
      run(`[...document.querySelectorAll('[role="menuitem"]')].find((item) => item.textContent === ${JSON.stringify(label)}).click(); return true;`);

    await open(agentPage);
    await waitFor(firstRowNamed('Привет'));
    const [chat] = await platform.sessionsOf('status-running');
    assert.ok(chat, 'the chat made by the first message is listed');

    await openMenuOfFirstRow();
    await chooseFromMenu('Переименовать');
    await waitFor(present('[data-chat-rename]'));
    assert.equal(await run(`const field = document.querySelector('[data-chat-rename]'); return field.value.slice(field.selectionStart, field.selectionEnd);`), 'Привет');
    await run(`document.querySelector('[data-chat-rename]').value = ''; return true;`);
    await type('[data-chat-rename]', `  Планы на отпуск ${ENTER}`);
    await waitFor(firstRowNamed('Планы на отпуск'));
    // The row shows the new name at once; the service has it once the rename has gone through.
    const nameOnService = async () =>
      (await platform.sessionsOf('status-running')).find((entry) => entry.id === chat.id)?.name;
    for (let tries = 0; tries < 50 && (await nameOnService()) !== 'Планы на отпуск'; tries += 1) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(await nameOnService(), 'Планы на отпуск');
    await waitFor(firstRowNamed('Планы на отпуск'));

    await openMenuOfFirstRow();
    await chooseFromMenu('Удалить');
    await waitFor(present('[role="alertdialog"]'));
    assert.match(await run(`return document.querySelector('[role="alertdialog"]').textContent;`), /Удалить чат\?.*Все сообщения будут удалены навсегда/);
    await click('[data-dialog-action="delete"] button');
    await waitFor(`return !document.querySelector('[role="alertdialog"]') && !document.querySelector('[data-chat-row]');`);
    await waitFor(present('[data-agent-availability="ready"]'));
    assert.deepEqual((await platform.sessionsOf('status-running')).map((entry) => entry.id), []);
  });
});
