// Every main screen of the real shell scanned by axe-core in both themes: the login page, the
// catalogue (the user's agents and the marketplace), the launch dialog, an agent's page, a chat with
// a reply (its thinking and tool card open) and one with an error, the chat search, a sidebar row's
// open menu and the settings.
// No screen may have a critical or a serious violation; the figures of each screen are printed.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, present } from './lib/chat-page.mjs';
import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import { LOGIN_SHOWN, STORE_FILE, seedSignedIn, signInAtSandbox, storedTokens } from './lib/signed-in.mjs';

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('../web/node_modules/axe-core/axe.min.js'), 'utf8');
const INPUT = '[data-screen="chat"] textarea';
const ASSISTANT = '[data-message][data-role="assistant"]';
const BLOCKING = ['critical', 'serious'];

// The page's content-security policy forbids eval: axe's source is the body of a script of its own.
const INJECT = `${AXE_SOURCE}\nreturn typeof window.axe;`;
/** Runs axe over the whole document; answers its violations, each with its impact and targets. */
const SCAN = `
  const result = await window.axe.run(document, { resultTypes: ['violations'] });
  return result.violations.map((violation) => ({
    id: violation.id,
    impact: violation.impact,
    targets: violation.nodes.map((node) => node.target.join(' ')).slice(0, 5),
    summary: violation.nodes[0]?.failureSummary?.split('\\n').slice(0, 3).join(' ') ?? '',
  }));`;

/** True once no animation with an end is running (endless ones, such as a shimmer, do not count). */
const SETTLED = `return document.getAnimations().every((animation) =>
  animation.playState !== 'running' || animation.effect?.getComputedTiming().endTime === Infinity);`;

describe('accessibility scan of every main screen', () => {
  let sandbox;
  let environment;
  let shell;
  let page;
  const figures = [];

  /** Stops the shell, changes the store file (theme, tokens), and starts it again. */
  async function restart(change) {
    await shell?.stop();
    shell = undefined;
    const file = join(environment.appDataDir, STORE_FILE);
    const store = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : {};
    change(store);
    writeFileSync(file, `${JSON.stringify(store, null, 2)}\n`, { mode: 0o600 });
    shell = await startShell(environment);
    page = chatPage(shell.session);
  }

  async function scan(theme, screen) {
    await page.waitFor(`return document.body.dataset.theme === ${JSON.stringify(theme)};`);
    // The screen as it settles: rows that fade in are measured at their full colour.
    await page.waitFor(SETTLED);
    if ((await shell.session.execute('return typeof window.axe;')) !== 'object') {
      assert.equal(await shell.session.execute(INJECT), 'object');
    }
    const violations = await shell.session.executeAsync(SCAN);
    assert.ok(violations.ok, `axe ran on ${screen}: ${violations.error}`);
    const count = (impact) => violations.value.filter((violation) => violation.impact === impact).length;
    figures.push({ theme, screen, critical: count('critical'), serious: count('serious'), other: count('moderate') + count('minor') });
    const blocking = violations.value.filter((violation) => BLOCKING.includes(violation.impact));
    console.log(`[axe] ${theme} ${screen}: critical ${count('critical')}, serious ${count('serious')}`);
    for (const violation of violations.value) console.log(`  ${violation.impact} ${violation.id}: ${violation.targets.join(' | ')} — ${violation.summary}`);
    return blocking;
  }

  before(async () => {
    sandbox = await startSandbox({ env: { SANDBOX_SCENARIOS: 'agent-statuses,reply-rejected' } });
    environment = freshEnvironment({ extraCaFile: sandbox.caFile });
    seedSignedIn(environment, await signInAtSandbox(sandbox));
  });

  after(async () => {
    console.table(figures);
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  for (const theme of ['light', 'dark']) {
    it(`has no critical or serious violation in the ${theme} theme`, async () => {
      const blocking = {};
      const record = async (screen) => {
        const found = await scan(theme, screen);
        if (found.length > 0) blocking[screen] = found.map((violation) => `${violation.id} (${violation.targets.join(', ')})`);
      };

      // Signed out: the login page.
      const tokens = storedTokens(environment);
      await restart((store) => {
        store['@orlune/theme-preference'] = theme;
        delete store['orlune.auth.tokens'];
      });
      await page.waitFor(LOGIN_SHOWN, REPLY_MS);
      await record('login');

      await restart((store) => {
        store['orlune.auth.tokens'] = JSON.stringify(tokens);
      });
      await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
      await page.waitFor(present('[data-agent-card], [data-catalogue-state]'), REPLY_MS);
      await record('catalogue: my agents');

      await page.run(`[...document.querySelectorAll('[data-catalogue-header] button')].find((b) => b.textContent === 'Витрина агентов').click(); return true;`);
      await page.waitFor(present('[data-catalog-card="mkt-development-reviewer"]'), REPLY_MS);
      await record('catalogue: marketplace');

      await page.run(`document.querySelector('[data-catalog-card="mkt-development-reviewer"] button').click(); return true;`);
      await page.waitFor(`return document.querySelector('[data-variable="GIT_HOST"]')?.readOnly === false;`, REPLY_MS);
      await record('launch dialog');
      await page.run(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;`);

      // The second pass finds the first pass's chat listed on the agent's page.
      await page.open('/chat?agentId=status-running');
      await page.waitFor(present('[data-agent-page="status-running"]'), REPLY_MS);
      await page.waitFor(present(INPUT));
      await record('agent page');

      await page.type(INPUT, `Привет${ENTER}`);
      await page.waitFor(present(`${ASSISTANT} button[aria-label="Копировать"]`), REPLY_MS);
      await page.waitFor(`return document.querySelector('${ASSISTANT} [data-reasoning]')?.dataset.open === 'false';`, REPLY_MS);
      // The live region told a screen reader that the reply finished.
      await page.waitFor(`return /Ответ готов$/.test(document.querySelector('[data-reply-announcer]')?.textContent ?? '');`);
      // Pressed from the page: the jump-to-latest button may float over them.
      await page.run(`document.querySelector('${ASSISTANT} [data-reasoning] button').click(); return true;`);
      await page.waitFor(present(`${ASSISTANT} [data-tool]`));
      await page.run(`document.querySelector('${ASSISTANT} [data-tool] button').click(); return true;`);
      // Scanned once the thinking and the tool's output have faded in.
      await page.waitFor(`return ['[data-reasoning-body]', '[data-tool-body]'].every((css) => {
        const element = document.querySelector('${ASSISTANT} ' + css);
        return element !== null && getComputedStyle(element).opacity === '1';
      });`);
      await record('chat with a reply');

      await page.open('/chat?agentId=reply-rejected');
      await page.waitFor(present('[data-agent-page="reply-rejected"]'), REPLY_MS);
      await page.waitFor(present(INPUT));
      await page.type(INPUT, `Сделай${ENTER}`);
      await page.waitFor(present(`${ASSISTANT} [data-error-bubble]`), REPLY_MS);
      await page.waitFor(`return /^Ответ не удался: ./.test(document.querySelector('[data-reply-announcer]')?.textContent ?? '');`);
      await record('chat with an error');

      await page.click('[data-chat-search-entry]');
      await page.waitFor(`return document.querySelectorAll('[data-chat-search-row]').length > 0;`, REPLY_MS);
      await record('chat search');
      await page.run(`document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;`);
      await page.waitFor(`return !document.querySelector('[data-chat-search-backdrop]');`);

      // A row's menu, opened from the keyboard the way a screen reader user would.
      await page.run(`const row = document.querySelector('nav [data-item*="chatId="]');
        row.focus();
        row.dispatchEvent(new KeyboardEvent('keydown', { key: 'F10', shiftKey: true, bubbles: true }));
        return true;`);
      await page.waitFor(`return document.activeElement?.getAttribute('role') === 'menuitem';`);
      await record('sidebar row menu');
      await page.run(`document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;`);
      await page.waitFor(`return !document.querySelector('[role="menu"]');`);

      await page.open('/settings');
      await page.waitFor(present('[data-settings-row="decoration"]'), REPLY_MS);
      await record('settings');
      await page.click('[data-settings-row="decoration"]');
      await page.waitFor(present('[data-theme-card="dark"]'));
      await record('settings: decoration');

      assert.deepEqual(blocking, {});
    });
  }
});
