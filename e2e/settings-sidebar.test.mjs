// The signed-in frame in the real shell: the sidebar's chats with their deletion question, the chat
// search, widening a narrow window for the sidebar, the theme applied everywhere and kept across a
// restart, and signing out behind its question.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import https from 'node:https';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { answerDialog } from './lib/native-dialog.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const PROJECT_ID = '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17';
const AGENT_ID = 'sessions-agent';

function api(sandbox, token, method, path, body) {
  const ca = readFileSync(sandbox.caFile);
  const url = new URL(`${sandbox.origin}/u-api/ai-agents/v1/${PROJECT_ID}${path}`);
  return new Promise((resolve, reject) => {
    const request = https.request(
      url,
      {
        method,
        ca,
        headers: {
          authorization: `Bearer ${token}`,
          origin: sandbox.origin,
          referer: `${sandbox.origin}/`,
          ...(body ? { 'content-type': 'application/json' } : {}),
        },
      },
      (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () => resolve({ status: response.statusCode, body: text ? JSON.parse(text) : null }));
      },
    );
    request.on('error', reject);
    if (body) request.write(JSON.stringify(body));
    request.end();
  });
}

// The page's route without the exported file's extension.
const ROUTE_OF_PAGE = "location.pathname.replace(/\\.html$/, '').replace(/^\\/index$/, '/') + location.search";
const ROUTE = `return ${ROUTE_OF_PAGE};`;
const routeIs = (route) => `return ${ROUTE_OF_PAGE} === ${JSON.stringify(route)};`;

describe('the signed-in frame in the shell', () => {
  let signedIn;
  let sandbox;
  let environment;
  let shell;
  let token;
  const chats = {};

  const run = (script, args) => shell.session.execute(script, args);
  const waitFor = (script, options) => shell.session.waitFor(script, options);
  // Waits for the element first: a screen's code loads on demand, so its controls (the settings
  // header's expand button among them) may come a moment after its route.
  const click = async (css) => {
    await waitFor(`return document.querySelector(${JSON.stringify(css)}) !== null;`);
    await run(
      `const element = document.querySelector(arguments[0]);
       if (!element) throw new Error('nothing matches ' + arguments[0]);
       element.click();`,
      [css],
    );
  };
  const sidebarChatIds = () =>
    run(
      `return [...document.querySelectorAll('aside [data-item^="/chat?"]')].map((item) => item.dataset.item);`,
    );
  const chatItem = (id) => `aside [data-item="/chat?agentId=${AGENT_ID}&chatId=${encodeURIComponent(id)}"]`;
  const sessionExists = async (id) => (await api(sandbox, token, 'GET', `/orlune/sessions/${id}`)).status === 200;

  async function deleteFromSidebar(id, answer) {
    await waitFor(`return document.querySelector(${JSON.stringify(chatItem(id))}) !== null;`);
    await click(`${chatItem(id)} [data-menu-button] [data-row-more]`);
    await waitFor(`return [...document.querySelectorAll('[role="menuitem"]')].some((entry) => entry.textContent === 'Удалить');`);
    await run(`[...document.querySelectorAll('[role="menuitem"]')].find((entry) => entry.textContent === 'Удалить').click();`);
    await answerDialog('Удалить чат?', answer);
  }

  before(async () => {
    signedIn = await startSignedInShell({
      sandboxEnv: { SANDBOX_SCENARIOS: 'session-anchor-forms' },
      environment: { browserFollows: false },
      // The chats are on the platform before the shell first reads the sidebar.
      beforeShell: async ({ sandbox: platform, tokens }) => {
        token = tokens.accessToken;
        for (const name of ['Chat to delete', 'Chat to keep', 'Weekly planning']) {
          const created = await api(platform, token, 'POST', '/orlune/sessions', { name, agentId: AGENT_ID });
          assert.equal(created.status, 200, JSON.stringify(created.body));
          chats[name] = created.body.session.id;
        }
      },
    });
    ({ sandbox, environment, shell } = signedIn);
    await waitFor(`return document.querySelector('[data-layout="main"] aside') !== null;`, { timeoutMs: 30_000 });
  });

  after(async () => {
    await signedIn?.stop();
  });

  it('deletes a chat only when the question is answered yes', async () => {
    const id = chats['Chat to delete'];
    await deleteFromSidebar(id, 'no');
    await sleep(1500);
    assert.ok(await sessionExists(id), 'the chat is still in the session service');
    assert.ok((await sidebarChatIds()).includes(`/chat?agentId=${AGENT_ID}&chatId=${id}`));

    await deleteFromSidebar(id, 'yes');
    await waitFor(`return document.querySelector(${JSON.stringify(chatItem(id))}) === null;`);
    assert.equal(await sessionExists(id), false);
    assert.ok((await sidebarChatIds()).includes(`/chat?agentId=${AGENT_ID}&chatId=${chats['Chat to keep']}`));

    // The search reads the lists afresh: the deleted chat is not there either.
    await click('[data-chat-search-entry]');
    await waitFor(`return document.querySelectorAll('[data-chat-search-row]').length > 0;`);
    const names = await run(`return [...document.querySelectorAll('[data-chat-search-row]')].map((row) => row.textContent);`);
    assert.ok(names.includes('Chat to keep'));
    assert.ok(!names.includes('Chat to delete'));
    await run(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));`);
    await waitFor(`return document.querySelector('[data-chat-search-backdrop]') === null;`);
  });

  it('finds a chat by its name, grouped under today, and opens it', async () => {
    await click('[data-chat-search-entry]');
    await waitFor(`return document.querySelector('[role="dialog"] input') !== null;`);
    const input = await shell.session.findElement('[role="dialog"] input');
    await shell.session.command('POST', `/element/${input}/value`, { text: 'weekly' });
    await waitFor(
      `const rows = [...document.querySelectorAll('[data-chat-search-row]')].map((row) => row.textContent);
       return rows.length === 1 && rows[0] === 'Weekly planning';`,
    );
    const heading = await run(`return document.querySelector('[data-chat-search-section] h3').textContent;`);
    assert.equal(heading, 'Сегодня');
    await click('[data-chat-search-row]');
    await waitFor(`return document.querySelector('[data-chat-search-backdrop]') === null;`);
    const expected = `/chat?agentId=${AGENT_ID}&chatId=${chats['Weekly planning']}`;
    await waitFor(routeIs(expected));
    await waitFor(`return document.querySelector(${JSON.stringify(chatItem(chats['Weekly planning']))})?.dataset.selected === 'true';`);
  });

  it('widens the window of a narrow page before opening the sidebar and gives the width back on closing', async () => {
    await click('[data-profile-entry="sidebar-profile"]');
    await waitFor(routeIs('/settings'));
    const windowWidth = async () => {
      const [size, scale] = await Promise.all([
        shell.session.invoke('window.inner_size'),
        shell.session.invoke('window.scale_factor'),
      ]);
      return size.value.width / scale.value;
    };

    // A wide window: neither opening nor closing the sidebar touches it.
    assert.ok((await shell.session.invoke('window.set_size', { value: { width: 1200, height: 700 } })).ok);
    await waitFor('return window.innerWidth === 1200;');
    await click('aside button[aria-label="Скрыть"]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'closed';`);
    await click('[data-sidebar-expand]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'open';`);
    await sleep(500);
    assert.equal(await windowWidth(), 1200);

    // The main window cannot be made narrower than its 720 px minimum, so a 600 px page is
    // played by the page's own width reading; every window operation stays real.
    await click('aside button[aria-label="Скрыть"]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'closed';`);
    await run(
      `window.__pageWidth = Object.getOwnPropertyDescriptor(window, 'innerWidth');
       Object.defineProperty(window, 'innerWidth', { configurable: true, get: () => 600 });`,
    );
    await click('[data-sidebar-expand]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'open';`);
    assert.equal(await windowWidth(), 880, 'the window grew by the sidebar first');
    await run(
      `if (window.__pageWidth) Object.defineProperty(window, 'innerWidth', window.__pageWidth);
       else delete window.innerWidth;`,
    );
    await waitFor('return window.innerWidth === 880;');

    // Closing gives back 880 − 280 = 600, raised to 640; the shell keeps its 720 px minimum.
    await click('aside button[aria-label="Скрыть"]');
    await waitFor('return window.innerWidth === 720;');
    await click('[data-sidebar-expand]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'open';`);
    assert.equal(await windowWidth(), 720, 'a page wider than 640 px opens the sidebar in place');
  });

  it('brings a sidebar collapsed on the catalogue back from the catalogue header', async () => {
    await click('aside [data-item="/"]');
    await waitFor(routeIs('/'));
    await waitFor(`return document.querySelector('[data-catalogue-header]') !== null;`);
    assert.equal(await run(`return document.querySelector('[data-catalogue-header] [data-sidebar-expand]');`), null);

    await click('aside button[aria-label="Скрыть"]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'closed';`);
    await waitFor(`return document.querySelector('[data-catalogue-header] [data-sidebar-expand]') !== null;`);
    const label = await run(`return document.querySelector('[data-catalogue-header] [data-sidebar-expand]').getAttribute('aria-label');`);
    assert.equal(label, 'Показать боковую панель');

    await click('[data-catalogue-header] [data-sidebar-expand]');
    await waitFor(`return document.querySelector('aside').dataset.state === 'open';`);
    await waitFor(`return document.querySelector('[data-catalogue-header] [data-sidebar-expand]') === null;`);
    assert.equal(await run(ROUTE), '/');
  });

  it("greets a new chat with the agent's picture", async () => {
    await click(`aside [data-item="/chat?agentId=${AGENT_ID}"]`);
    await waitFor(routeIs(`/chat?agentId=${AGENT_ID}`));
    await click('[data-chat-header] button[aria-label="Новый чат"]');
    await waitFor(routeIs(`/chat?agentId=${AGENT_ID}&chatId=`));
    await waitFor(`return document.querySelector('[data-greeting] img') !== null;`, { timeoutMs: 15_000 });
    const src = await run(`return document.querySelector('[data-greeting] img').src;`);
    assert.match(src, /^https:\/\/127\.0\.0\.1:8443\/orlune-media\/(business|chat|data|development|infrastructure|integrations)\.png$/);
    // The picture arrives from the media host, not an empty circle.
    await waitFor(`const img = document.querySelector('[data-greeting] img'); return img.complete && img.naturalWidth > 0;`, { timeoutMs: 15_000 });

    // Back where the next journey starts.
    await click('[data-profile-entry="sidebar-profile"]');
    await waitFor(routeIs('/settings'));
  });

  it('turns the whole app dark at once, keeps it dark through a reset and a restart', async () => {
    await click('[data-settings-row="decoration"]');
    await waitFor(`return document.querySelector('[data-theme-card="dark"]') !== null;`);
    const slider = await shell.session.findElement('[role="slider"]');
    await shell.session.command('POST', `/element/${slider}/value`, { text: '\uE014' });
    await waitFor(`return document.querySelector('[role="slider"]').getAttribute('aria-valuenow') === '4';`);

    // A fresh install follows the system; the cards are pressable once that is off.
    assert.equal(await run(`return document.querySelector('[data-theme-card="dark"]').disabled;`), true);
    await click('[role="switch"][aria-label="Автоматически"]');
    await waitFor(`return document.querySelector('[data-theme-card="light"]').dataset.selected === 'true';`);
    await click('[data-theme-card="dark"]');
    const colours = await run(
      `return {
         theme: document.body.dataset.theme,
         body: document.body.style.backgroundColor,
         frame: document.querySelector('[data-layout="main"]').style.background,
         sidebar: getComputedStyle(document.querySelector('aside > div')).backgroundColor,
       };`,
    );
    assert.deepEqual(colours, {
      theme: 'dark',
      body: 'rgb(30, 30, 30)',
      frame: 'rgb(30, 30, 30)',
      sidebar: 'rgb(42, 42, 42)',
    });

    await run(`[...document.querySelectorAll('button')].find((button) => button.textContent === 'Сбросить').click();`);
    await waitFor(`return document.querySelector('[role="slider"]').getAttribute('aria-valuenow') === '3';`);
    assert.equal(await run('return document.body.dataset.theme;'), 'dark');
    assert.equal(await run(`return document.querySelector('[data-theme-card="dark"]').dataset.selected;`), 'true');

    const storeFile = join(environment.appDataDir, 'orlune.app.json');
    const stored = () => JSON.parse(readFileSync(storeFile, 'utf8'));
    const written = () =>
      stored()['@orlune/theme-preference'] === 'dark' && stored()['@orlune/text-size'] === 'Large';
    for (let attempt = 0; attempt < 50 && !written(); attempt += 1) {
      await sleep(100);
    }
    assert.equal(stored()['@orlune/theme-preference'], 'dark');
    assert.equal(stored()['@orlune/text-size'], 'Large');

    shell = await signedIn.restartShell();
    await waitFor(`return document.querySelector('[data-layout="main"]') !== null;`, { timeoutMs: 30_000 });
    assert.equal(await run('return document.body.dataset.theme;'), 'dark');
  });

  it('signs out only when the question is answered yes, ending the session in the system browser', async () => {
    // The profile entry is pressable once the session is read.
    await waitFor(`return document.querySelector('[data-profile-entry="sidebar-profile"][role="button"]') !== null;`);
    await click('[data-profile-entry="sidebar-profile"]');
    await waitFor(`return document.querySelector('[data-settings-row="logout"]') !== null;`);
    const storeFile = join(environment.appDataDir, 'orlune.app.json');
    const tokens = () => JSON.parse(readFileSync(storeFile, 'utf8'))['orlune.auth.tokens'];

    await click('[data-settings-row="logout"]');
    await answerDialog('Выйти из аккаунта?', 'no');
    await sleep(1500);
    assert.equal(await run(ROUTE), '/settings');
    assert.ok(tokens(), 'the session is kept');
    assert.deepEqual(environment.openedUrls(), []);

    await click('[data-settings-row="logout"]');
    await answerDialog('Выйти из аккаунта?', 'yes');
    await waitFor(routeIs('/login'), { timeoutMs: 20_000 });
    const opened = environment.openedUrls();
    assert.equal(opened.length, 1);
    const endSession = new URL(opened[0]);
    assert.equal(endSession.origin, sandbox.origin);
    assert.ok(endSession.searchParams.get('id_token_hint'));
    assert.equal(tokens(), undefined);
  });
});
