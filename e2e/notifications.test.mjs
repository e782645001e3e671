// Desktop notifications from the real shell to a notification server of the test's own on the
// private session bus: the settings switch system notices on, a launched agent that becomes ready
// and a reply that finishes while another application has the focus each arrive with their texts,
// a click brings the window back on their page, and nothing is sent while the chat is in front.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { focusElsewhere, startNotificationServer } from './lib/desktop-peers.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const ASSISTANT = '[data-message][data-role="assistant"]';
const COPY = 'button[aria-label="Копировать"]';
const INPUT = '[data-screen="chat"] textarea';

describe('desktop notifications in the shell', () => {
  let server;
  let signedIn;
  let page;
  let platform;
  let agentId;
  let chatId;

  before(async () => {
    server = await startNotificationServer();
    signedIn = await startSignedInShell({
      // The agent launches for 8 s, long enough for the page to load and read it launching, and
      // the slow agent replies over a few seconds: long enough for the focus to move away first.
      sandboxEnv: { SANDBOX_LAUNCH_MS: '8000', SANDBOX_SLOW_MS: '8000' },
    });
    page = chatPage(signedIn.shell.session);
    platform = platformOf(signedIn.sandbox, signedIn.environment);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await signedIn?.stop();
    await server?.stop();
  });

  /** Clicks the notification from another page, and waits for the window to come back on `search`. */
  async function clickAndReturn(notification, search) {
    await page.open('/settings');
    await page.waitFor(present('[data-screen="settings"]'), REPLY_MS);
    await server.invoke(notification.id);
    await page.waitFor(`return location.pathname === '/chat' && location.search === ${JSON.stringify(search)};`, REPLY_MS);
    await page.waitFor('return document.hasFocus();', REPLY_MS);
  }

  it('switches system notices on from the settings', async () => {
    await page.open('/settings');
    await page.waitFor(present('[data-settings-row="notifications"]'), REPLY_MS);
    await page.click('[data-settings-row="notifications"]');
    const system = '[data-screen="settings-notifications"] [role="switch"][aria-label="Системные оповещения"]';
    await page.waitFor(present(`${system}[aria-checked="false"]`), REPLY_MS);
    assert.equal(await page.count('[data-screen="settings-notifications"] [role="switch"][aria-checked="true"]'), 2);
    await page.click(system);
    await page.waitFor(present(`${system}[aria-checked="true"]`));
  });

  it('tells when a launched agent is ready, and its click opens the agent', async () => {
    agentId = await platform.createAgent('mkt-deep-research', 'Исследователь');
    await page.open(`/chat?agentId=${agentId}`);
    const away = await focusElsewhere();
    try {
      await page.waitFor('return !document.hasFocus();');
      // The page reads the agent while it launches, and tells of it once it is ready.
      const ready = await server.waitForNotification((n) => n.summary === 'Агент «Исследователь» запущен', {
        timeoutMs: 2 * REPLY_MS,
      });
      assert.equal(ready.body, 'Можно начинать чат');
      assert.deepEqual(ready.actions.slice(0, 1), ['default']);
      assert.equal(ready.hints['desktop-entry'], 'com.velcor.orlune');
      await clickAndReturn(ready, `?agentId=${agentId}`);
    } finally {
      await away.stop();
    }
  });

  it('tells of a reply that finishes while another application has the focus; its click opens the chat', async () => {
    agentId ??= (await platform.launchAgent('mkt-deep-research', 'Исследователь')).id;
    await page.open(`/chat?agentId=${agentId}`);
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(INPUT));
    await page.type(INPUT, `Квантовые компьютеры${ENTER}`);
    await page.waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`, REPLY_MS);
    chatId = await page.chatId();
    const away = await focusElsewhere();
    try {
      const reply = await server.waitForNotification(
        (n) => n.summary === 'Ответ в чате «Квантовые компьютеры»',
        { timeoutMs: REPLY_MS },
      );
      // The answer's text on one line, cut to the shell's limit of 1000 characters.
      assert.match(reply.body, /^## Research notes on Квантовые компьютеры 1\. Finding number 1: /);
      assert.doesNotMatch(reply.body, /\n/);
      assert.equal(Array.from(reply.body).length, 1000);
      assert.ok(reply.body.endsWith('…'));
      await clickAndReturn(reply, `?agentId=${agentId}&chatId=${chatId}`);
      await page.waitFor(present(`${ASSISTANT} ${COPY}`), REPLY_MS);
    } finally {
      await away.stop();
    }
  });

  it('sends nothing for a reply while its chat is in front', async () => {
    const before = server.notifications().length;
    await page.waitFor('return document.hasFocus();', REPLY_MS);
    await page.type(INPUT, `Второй вопрос${ENTER}`);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(`${ASSISTANT} ${COPY}`)}).length === 2;`, REPLY_MS);
    // A third reply while the focus is elsewhere is told; the bus keeps the order, so a notice of
    // the second reply would have arrived before it.
    const away = await focusElsewhere();
    try {
      await page.type(INPUT, `Третий вопрос${ENTER}`);
      await server.waitForNotification((n) => n.summary === 'Ответ в чате «Квантовые компьютеры»', {
        timeoutMs: REPLY_MS,
        from: before,
      });
    } finally {
      await away.stop();
    }
    assert.equal(server.notifications().length - before, 1, JSON.stringify(server.notifications().slice(before)));
  });
});
