// The language choice in the real shell: switching to English and back changes the settings and the
// chat screens at once, and the choice is kept through a restart of the shell.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { chatPage, platformOf, present, REPLY_MS } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const INPUT = '[data-screen="chat"] textarea';
const LANGUAGE_KEY = '@orlune/language';

// Presses a language by its shown name and reports what the page shows one frame later.
const CHOOSE = `
  const choice = [...document.querySelectorAll('[data-settings-row="language"] [role="radio"]')]
    .find((radio) => radio.textContent === arguments[0]);
  if (!choice) throw new Error('no language choice named ' + arguments[0]);
  choice.click();
  return new Promise((resolve) => requestAnimationFrame(() => resolve({
    lang: document.documentElement.lang,
    title: document.querySelector('[data-settings-title]')?.textContent ?? null,
    row: document.querySelector('[data-settings-row="language"]')?.textContent ?? null,
    checked: document.querySelector('[data-settings-row="language"] [aria-checked="true"]')?.textContent ?? null,
  })));`;

// What the chat screen shows: the input's placeholder and name, and the document's language.
const CHAT_TEXTS = `
  const input = document.querySelector(${JSON.stringify(INPUT)});
  return {
    lang: document.documentElement.lang,
    placeholder: input?.placeholder ?? null,
    send: document.querySelector('[data-screen="chat"] button[aria-label="Send"], [data-screen="chat"] button[aria-label="Отправить"]')?.getAttribute('aria-label') ?? null,
  };`;

describe('the language choice in the shell', () => {
  let signedIn;
  let page;
  let agent;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_LAUNCH_MS: '0' } });
    page = chatPage(signedIn.shell.session);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
    agent = await platformOf(signedIn.sandbox, signedIn.environment).launchAgent(
      'mkt-infrastructure-operator',
      'infrastructure-operator',
      { env: { rawEnvs: { CLUSTER_NAME: 'sandbox-cluster' } } },
    );
  });

  after(async () => {
    await signedIn?.stop();
  });

  const stored = () =>
    JSON.parse(readFileSync(join(signedIn.environment.appDataDir, 'orlune.app.json'), 'utf8'))[LANGUAGE_KEY];
  async function untilStored(value) {
    for (let attempt = 0; attempt < 100 && stored() !== value; attempt += 1) await sleep(100);
    assert.equal(stored(), value);
  }
  async function openChat() {
    await page.open(`/chat?agentId=${agent.id}`);
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(INPUT));
  }
  // To the settings within the page (no reload), as the profile entry does.
  async function openSettings() {
    await page.click('[data-profile-entry="sidebar-profile"]');
    await page.waitFor(present('[data-settings-row="language"]'), REPLY_MS);
  }

  it('switches the settings and the chat to English at once, and keeps English through a restart', async () => {
    await openChat();
    assert.deepEqual(await page.run(CHAT_TEXTS), { lang: 'ru', placeholder: 'Спросите агента', send: 'Отправить' });

    await openSettings();
    assert.deepEqual(await page.run(CHOOSE, ['English']), {
      lang: 'en',
      title: 'Settings',
      row: 'LanguageAs on the systemРусскийEnglish',
      checked: 'English',
    });
    await page.run('history.back(); return true;');
    await page.waitFor(present(INPUT));
    assert.deepEqual(await page.run(CHAT_TEXTS), { lang: 'en', placeholder: 'Ask the agent', send: 'Send' });
    await untilStored('en');

    signedIn.shell = await signedIn.restartShell();
    page = chatPage(signedIn.shell.session);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
    assert.equal(await page.run('return document.documentElement.lang;'), 'en');
    await openChat();
    assert.deepEqual(await page.run(CHAT_TEXTS), { lang: 'en', placeholder: 'Ask the agent', send: 'Send' });
  });

  it('switches back to Russian at once on the settings and the chat', async () => {
    await openSettings();
    assert.equal(await page.text('[data-settings-title]'), 'Settings');
    assert.deepEqual(await page.run(CHOOSE, ['Русский']), {
      lang: 'ru',
      title: 'Настройки',
      row: 'ЯзыкКак в системеРусскийEnglish',
      checked: 'Русский',
    });
    await page.run('history.back(); return true;');
    await page.waitFor(present(INPUT));
    assert.deepEqual(await page.run(CHAT_TEXTS), { lang: 'ru', placeholder: 'Спросите агента', send: 'Отправить' });
    await untilStored('ru');
  });
});
