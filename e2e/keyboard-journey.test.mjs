// The app by keyboard alone in the real shell against the sandbox: sign in, open the marketplace,
// launch an agent filling a variable and picking its secrets from their menus, send a message and
// stop the reply, move through the sidebar and the chat search results with the arrow keys, open
// the settings and switch to the dark theme. Only key presses reach the page
// (WebDriver key actions on whatever has the focus); every control the journey lands on shows a
// focus ring.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { REPLY_MS, present } from './lib/chat-page.mjs';
import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import { CATALOG_SHOWN, LOGIN_SHOWN } from './lib/signed-in.mjs';

const KEY = {
  tab: '\uE004',
  enter: '\uE007',
  escape: '\uE00C',
  space: ' ',
  up: '\uE013',
  down: '\uE015',
  home: '\uE011',
  end: '\uE010',
  shift: '\uE008',
  control: '\uE009',
  backspace: '\uE003',
};
const MAX_TABS = 80;

describe('the app by keyboard alone', () => {
  let sandbox;
  let environment;
  let shell;
  let session;

  before(async () => {
    sandbox = await startSandbox({ env: { SANDBOX_LAUNCH_MS: '0' } });
    environment = freshEnvironment({ browserFollows: true, extraCaFile: sandbox.caFile });
    shell = await startShell(environment);
    session = shell.session;
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  const run = (script, args = []) => session.execute(script, args);
  const waitFor = (script, timeoutMs = REPLY_MS) => session.waitFor(script, { timeoutMs });

  /** Presses keys in order; a key given as an array is a chord (held together, then released). */
  async function press(...keys) {
    const actions = keys.flatMap((key) => {
      const chord = Array.isArray(key) ? key : [key];
      return [
        ...chord.map((value) => ({ type: 'keyDown', value })),
        ...chord.toReversed().map((value) => ({ type: 'keyUp', value })),
      ];
    });
    await session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await session.command('DELETE', '/actions');
  }

  /** Whether the focused element matches `test` (a script body over `el`). */
  const focusIs = (test) => run(`const el = document.activeElement; return !!el && el !== document.body && (${test});`);

  /** Tabs forward (backward with `back`) until the focus is where `test` says; fails after MAX_TABS. */
  async function tabTo(test, what, { back = false } = {}) {
    for (let step = 0; step < MAX_TABS; step += 1) {
      if (await focusIs(test)) {
        await assertRingShown(what);
        return;
      }
      await press(back ? [KEY.shift, KEY.tab] : KEY.tab);
    }
    throw new Error(`the Tab key never reached ${what}; it stopped at ${await focusedText()}`);
  }

  const focusedText = () =>
    run(`const el = document.activeElement; return el ? el.outerHTML.slice(0, 200) : 'nothing';`);

  async function assertRingShown(what) {
    const ring = await run(`const style = getComputedStyle(document.activeElement);
      return { outline: style.outlineStyle !== 'none' && style.outlineWidth !== '0px', shadow: style.boxShadow !== 'none' };`);
    assert.ok(ring.outline || ring.shadow, `${what} shows no focus ring`);
  }

  const closest = (css) => `!!el.closest(${JSON.stringify(css)})`;
  const matches = (css) => `el.matches(${JSON.stringify(css)})`;
  const named = (text) => `el.textContent.trim() === ${JSON.stringify(text)}`;

  /**
   * Presses Escape once the reply is being written (its stop button is shown) and waits for the
   * answer's stopped note; the reply takes several seconds. A failure tells where the focus was,
   * what was open and how the reply ended.
   */
  async function stopReplyWithEscape() {
    await waitFor(present('[data-message][data-role="assistant"]'));
    await waitFor(present('[data-screen="chat"] button[aria-label="Остановить"]'));
    const pressedAt = await run('return document.querySelector(\'[data-screen="chat"] button[aria-label="Остановить"]\') ? "writing" : "done";');
    await press(KEY.escape);
    try {
      await waitFor(present('[data-message][data-role="assistant"] [data-stopped-note]'), 20_000);
    } catch (error) {
      const state = await run(`const last = [...document.querySelectorAll('[data-message][data-role="assistant"]')].at(-1);
        return JSON.stringify({
          url: location.search,
          focus: document.activeElement?.outerHTML.slice(0, 160) ?? null,
          overlays: [...document.querySelectorAll('[role="dialog"], [role="alertdialog"], [role="menu"], [aria-modal="true"]')].map((el) => el.outerHTML.slice(0, 160)),
          stopShown: !!document.querySelector('[data-screen="chat"] button[aria-label="Остановить"]'),
          lastAnswer: last?.textContent.slice(-160) ?? null,
        });`);
      throw new Error(`Escape (pressed while the reply was ${pressedAt}) left no stopped note: ${state}`, { cause: error });
    }
  }

  it('signs in with the keyboard', async () => {
    await waitFor(LOGIN_SHOWN);
    await session.waitUntilVisible();
    await tabTo(matches('[data-screen="login"] button[data-variant="primary"]'), 'the sign-in button');
    await press(KEY.enter);
    await waitFor(CATALOG_SHOWN);
  });

  it('opens the marketplace and launches an agent, filling a variable and picking its secrets from their menus', async () => {
    await tabTo(`${matches('button')} && ${named('Витрина агентов')}`, 'the marketplace tab');
    await press(KEY.enter);
    await waitFor(present('[data-catalog-card="mkt-development-reviewer"]'));
    await tabTo(closest('[data-catalog-card="mkt-development-reviewer"]'), "the Code Reviewer's card");
    await press(KEY.enter);

    // The dialog takes the focus to its first field once the form is there.
    await waitFor(present('[data-testid="agent-creation"] [data-creation-form=""]'));
    await waitFor(`return !!document.activeElement?.closest('[data-testid="agent-creation"]');`);
    await waitFor(`return document.querySelector('[data-variable="GIT_HOST"]')?.readOnly === false;`);

    await tabTo(matches('[data-variable="GIT_HOST"]'), 'the GIT_HOST field');
    await press([KEY.control, 'a'], KEY.backspace, ...'git.internal.example');
    assert.equal(await run(`return document.querySelector('[data-variable="GIT_HOST"]').value;`), 'git.internal.example');

    for (const group of ['mcpServers.0.environmentOptions', 'options.env']) {
      const picker = `[data-row="${group}.secretEnvs.GIT_TOKEN"] button`;
      // The pickers come before the dialog's buttons; going back from there finds each of them.
      await tabTo(matches(picker), `the ${group} secret picker`, { back: true });
      await press(KEY.enter);
      await waitFor(`return document.activeElement?.getAttribute('role') === 'menuitem';`);
      // The open menu lies inside the window.
      const box = await run(`const r = document.querySelector('[role="menu"]').getBoundingClientRect();
        return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;`);
      assert.ok(box, 'the secret menu stays inside the window');
      for (let step = 0; step < 10 && !(await focusIs(named('git-token'))); step += 1) await press(KEY.down);
      await assertRingShown('the git-token entry');
      await press(KEY.enter);
      await waitFor(`return !document.querySelector('[role="menu"]');`);
      // The focus is back on the picker, which shows the choice.
      assert.ok(await focusIs(matches(picker)), 'the focus returns to the picker');
      assert.equal(await run(`return document.activeElement.textContent;`), 'git-token');
    }

    // Tab stays inside the dialog: after its last button comes its first field again.
    await tabTo(`${matches('[data-testid="agent-creation"] button')} && ${named('Подключить')}`, 'the connect button');
    await press(KEY.tab);
    // The dialog's edge hands the focus on to its first field as the focus arrives there.
    await waitFor(
      `const el = document.activeElement; return !!el?.closest('[data-testid="agent-creation"]') && el.matches('input, button');`,
      5_000,
    );
    await tabTo(`${matches('[data-testid="agent-creation"] button')} && ${named('Подключить')}`, 'the connect button');
    await press(KEY.enter);
    await waitFor(`return new URLSearchParams(location.search).has('agentId');`);
    await waitFor(present('[data-agent-availability="ready"]'));
  });

  it('sends a message and stops the reply', async () => {
    await tabTo(matches('[data-screen="chat"] textarea'), 'the message input');
    await press(...'Проверь изменения', KEY.enter);
    await stopReplyWithEscape();
    assert.match(await run(`return document.querySelector('[data-stopped-note]').textContent;`), /Ответ остановлен/);
  });

  /** The entries of a roving list (`css` of the list): their ids, the focused one's, and its Tab stops. */
  const rovingState = (css, id) =>
    run(`const list = document.querySelector(${JSON.stringify(css)});
      const entries = [...list.querySelectorAll('[data-roving-item]')].filter((entry) => !entry.closest('[inert]'));
      const idOf = (entry) => entry.getAttribute(${JSON.stringify(id)}) ?? entry.textContent.trim();
      return {
        ids: entries.map(idOf),
        focused: entries.includes(document.activeElement) ? idOf(document.activeElement) : null,
        stops: entries.filter((entry) => entry.tabIndex === 0).map(idOf),
      };`);

  /** Presses each key and checks which entry (by place) has the focus after it, and the single stop. */
  async function walk(css, id, steps) {
    for (const [key, place] of steps) {
      await press(key);
      const state = await rovingState(css, id);
      const expected = place === 'last' ? state.ids.at(-1) : state.ids[place];
      assert.equal(state.focused, expected, `after ${JSON.stringify(key)} the focus is on entry ${place}`);
      assert.deepEqual(state.stops, [expected], 'the list is one Tab stop, the focused entry');
      await assertRingShown(`entry ${place}`);
    }
  }

  it('moves through the sidebar rows with the arrow keys and opens one with Enter', async () => {
    // A second chat, so that the chats list has more than one row.
    await tabTo(`${matches('button')} && el.getAttribute('aria-label') === 'Новый чат'`, 'the new chat button', { back: true });
    await press(KEY.enter);
    await waitFor(`return !new URLSearchParams(location.search).get('chatId');`);
    await tabTo(matches('[data-screen="chat"] textarea'), 'the message input of the new chat');
    await press(...'Второй вопрос', KEY.enter);
    await stopReplyWithEscape();
    await waitFor(`return document.querySelectorAll('nav [data-item*="chatId="]').length >= 2;`);

    // Going back from the input the first sidebar stop is the list's one stop.
    await tabTo(`${closest('nav')} && ${matches('[data-roving-item]')}`, 'a sidebar row', { back: true });
    const NAV = 'aside nav';
    const before = await rovingState(NAV, 'data-item');
    assert.equal(before.stops.length, 1, 'the sidebar rows are one Tab stop');
    assert.ok(before.ids.length >= 4, `the sidebar lists the catalogue, agents and chats: ${before.ids}`);
    await walk(NAV, 'data-item', [
      [KEY.home, 0],
      [KEY.down, 1],
      [KEY.up, 0],
      [KEY.end, 'last'],
    ]);
    // The last row is the older chat: Enter opens it.
    const chat = (await rovingState(NAV, 'data-item')).focused;
    const chatId = new URLSearchParams(chat.split('?')[1] ?? '').get('chatId');
    assert.ok(chatId, `the last row is a chat: ${chat}`);
    assert.notEqual(await run(`return new URLSearchParams(location.search).get('chatId');`), chatId);
    await press(KEY.enter);
    await waitFor(`return new URLSearchParams(location.search).get('chatId') === ${JSON.stringify(chatId)};`);
    // Tab returns to the row focused last.
    await tabTo(matches('[data-screen="chat"] textarea'), 'the message input');
    await tabTo(`${closest('nav')} && ${matches('[data-roving-item]')}`, 'a sidebar row', { back: true });
    assert.equal((await rovingState(NAV, 'data-item')).focused, chat);
  });

  it('moves through the chat search results with the arrow keys and opens one with Enter', async () => {
    await tabTo(matches('[data-chat-search-entry]'), 'the chat search entry', { back: true });
    await press(KEY.enter);
    await waitFor(`return !!document.activeElement?.closest('[role="dialog"]') && document.activeElement.matches('input');`);
    await waitFor(`return document.querySelectorAll('[data-chat-search-row]').length >= 2;`);
    const RESULTS = '[role="dialog"]';
    await walk(RESULTS, 'data-none', [
      [KEY.down, 0],
      [KEY.down, 1],
      [KEY.up, 0],
      [KEY.end, 'last'],
      [KEY.home, 0],
    ]);
    // The chat open now is not the first result; Enter on the first opens it.
    const name = (await rovingState(RESULTS, 'data-none')).focused;
    const opened = await run(`return new URLSearchParams(location.search).get('chatId');`);
    await press(KEY.enter);
    await waitFor(`return !document.querySelector('[data-chat-search-backdrop]');`);
    await waitFor(`return new URLSearchParams(location.search).get('chatId') !== ${JSON.stringify(opened)};`);
    // The sidebar marks the chat shown once the page has drawn it.
    const shownName = `return document.querySelector('nav [aria-current="true"]')?.textContent.trim() ?? '';`;
    await waitFor(`const shown = (() => { ${shownName} })(); return shown !== '' && ${JSON.stringify(name)}.endsWith(shown);`, 10_000).catch(
      async () => assert.fail(`the chosen result "${name}" is not the chat shown ("${await run(shownName)}")`),
    );
  });

  it('opens the settings and switches to the dark theme', async () => {
    await tabTo(matches('[data-profile-entry="sidebar-profile"]'), 'the profile entry');
    await press(KEY.enter);
    await waitFor(present('[data-settings-row="decoration"]'));
    await tabTo(closest('[data-settings-row="decoration"]'), 'the decoration row');
    await press(KEY.enter);
    await waitFor(present('[data-theme-card="dark"]'));
    // A fresh install follows the system; the theme cards answer once that is switched off.
    await tabTo(matches('[role="switch"][aria-label="Автоматически"]'), 'the follow-the-system switch');
    await press(KEY.space);
    await waitFor(`return document.querySelector('[data-theme-card="dark"]').disabled === false;`);
    await tabTo(matches('[data-theme-card="dark"]'), 'the dark theme card');
    await press(KEY.space);
    await waitFor(`return document.body.dataset.theme === 'dark';`);
    await assertRingShown('the dark theme card in the dark theme');
  });
});
