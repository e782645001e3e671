// The app by keyboard alone in the real shell against the sandbox: sign in, open the marketplace,
// launch an agent filling a variable and picking its secrets from their menus, send a message and
// stop the reply, open the settings and switch to the dark theme. Only key presses reach the page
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
  down: '\uE015',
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
    await waitFor(present('[data-message][data-role="assistant"]'));
    await press(KEY.escape);
    await waitFor(present('[data-message][data-role="assistant"] [data-stopped-note]'));
    assert.match(await run(`return document.querySelector('[data-stopped-note]').textContent;`), /Ответ остановлен/);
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
