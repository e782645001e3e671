// The catalogue in the real shell, already signed in: launch a catalogue agent through the
// creation dialog with a required plain variable and a secret, land on the new agent's page, see
// it go from launching to ready, and open one of its MCP servers' details.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startSignedInShell } from './lib/signed-in-shell.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
// Long enough to see the launching state, short enough for the page's 5 s polling to follow.
const LAUNCH_MS = 6000;
// Control+A, release the modifiers, Backspace (WebDriver key codes).
const SELECT_ALL_AND_DELETE = '\uE009a\uE000\uE003';

describe('agents catalogue in the shell', () => {
  let signedIn;
  let session;

  const find = async (using, value) => {
    const found = await session.command('POST', '/element', { using, value });
    return found[ELEMENT] ?? Object.values(found)[0];
  };
  // Cards skip their rendering until they come near the view: wait until this one is drawn.
  const click = async (css) => {
    await session.waitFor(
      `return document.querySelector(${JSON.stringify(css)})?.checkVisibility({ contentVisibilityAuto: true }) ?? false;`,
    );
    return session.command('POST', `/element/${await find('css selector', css)}/click`, {});
  };
  const clickText = async (text, scope = '') => {
    const xpath = `${scope}//button[normalize-space()='${text}']`;
    await session.waitFor(
      `return document.evaluate(${JSON.stringify(xpath)}, document, null, 9, null).singleNodeValue
        ?.checkVisibility({ contentVisibilityAuto: true }) ?? false;`,
    );
    return session.command('POST', `/element/${await find('xpath', xpath)}/click`, {});
  };
  const type = async (css, text) => session.command('POST', `/element/${await find('css selector', css)}/value`, { text });
  const text = (css) => session.execute(`return document.querySelector(${JSON.stringify(css)})?.textContent ?? null;`);
  const waitFor = (script, timeoutMs) => session.waitFor(script, timeoutMs ? { timeoutMs } : {});
  const present = (css) => `return !!document.querySelector(${JSON.stringify(css)});`;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_LAUNCH_MS: String(LAUNCH_MS) } });
    session = signedIn.shell.session;
  });

  after(async () => {
    await signedIn?.stop();
  });

  it('opens on the user agents tab, empty for a new user, with the no-data status', async () => {
    await waitFor(present('[data-catalogue-header]'));
    const header = await text('[data-catalogue-header]');
    assert.match(header, /Каталог агентов/);
    assert.match(header, /Мои агенты/);
    assert.match(header, /Витрина агентов/);
    await waitFor(present('[data-catalogue-state="noData"][role="status"][aria-live="polite"]'));
    assert.match(await text('[data-catalogue-state="noData"]'), /Создайте первого агента/);
  });

  it('shows the marketplace with pictures, and a search that matches nothing', async () => {
    await clickText('Витрина агентов');
    await waitFor(present('[data-catalog-card="mkt-development-reviewer"]'));
    assert.match(await text('[data-catalog-card="mkt-development-reviewer"]'), /Code Reviewer/);
    // Entries with a picture of their own and those drawn with their category picture both load.
    await waitFor(`const imgs = [...document.querySelectorAll('[data-catalog-card] img')];
      return imgs.length >= 2 && imgs.every((img) => img.complete && img.naturalWidth > 0);`);
    assert.equal(
      await session.execute(`return document.querySelector('[data-catalog-card="mkt-development-reviewer"] img')?.dataset.category;`),
      'development',
    );

    await click('[data-search] [data-expand]');
    await type('[data-search] input', 'no-such-agent-anywhere');
    await waitFor(present('[data-catalogue-state="notFound"][role="status"]'));
    assert.equal(await session.execute(`return document.querySelectorAll('[data-catalogue-state="notFound"] button').length;`), 0);
    await type('[data-search] input', SELECT_ALL_AND_DELETE);
    await waitFor(present('[data-catalog-card="mkt-development-reviewer"]'));
    assert.equal(await session.execute(`return document.querySelector('[data-search] input').value;`), '');
  });

  it('launches an agent through the dialog and follows it from launching to ready', async () => {
    await click('[data-catalog-card="mkt-development-reviewer"] button');
    await waitFor(present('[data-testid="agent-creation"] [data-creation-form=""]'));
    const dialog = await text('[data-testid="agent-creation"]');
    assert.match(dialog, /Code Reviewer/);
    assert.match(dialog, /Переменные окружения/);
    assert.match(dialog, /git-mcp/);

    // The MCP server's required host is emptied: submitting shows what is missing and sends nothing.
    await waitFor(`return document.querySelector('[data-variable="GIT_HOST"]')?.readOnly === false;`);
    await type('[data-variable="GIT_HOST"]', SELECT_ALL_AND_DELETE);
    // Emptying a required field tells at once, before any submit.
    await waitFor(`return document.querySelectorAll('[data-field-error="validations.environment.requiredIfKey"]').length === 1;`);
    await clickText('Подключить', "//*[@data-testid='agent-creation']");
    await waitFor(`return document.querySelectorAll('[data-field-error="validations.environment.requiredIfKey"]').length === 3;`);
    assert.match(await text('[data-testid="agent-creation"]'), /Обязательное поле при выборе ключа/);
    assert.equal(await session.execute(present('[data-catalogue-header]')), true);
    assert.doesNotMatch(await session.execute('return location.pathname;'), /chat/);

    await type('[data-variable="GIT_HOST"]', 'git.internal.example');
    await waitFor(`return document.querySelectorAll('[data-field-error]').length === 2;`);
    for (const group of ['options.env', 'mcpServers.0.environmentOptions']) {
      await click(`[data-row="${group}.secretEnvs.GIT_TOKEN"] button`);
      await session.command(
        'POST',
        `/element/${await find('xpath', "//*[@role='menuitem'][normalize-space()='git-token']")}/click`,
        {},
      );
    }
    await waitFor(`return document.querySelectorAll('[data-field-error]').length === 0;`);
    assert.equal(
      await session.execute(`return [...document.querySelectorAll('[data-row$="secretEnvs.GIT_TOKEN"] button')].map((b) => b.textContent).join(',');`),
      'git-token,git-token',
    );

    await clickText('Подключить', "//*[@data-testid='agent-creation']");
    await waitFor(`return ['/chat', '/chat.html'].includes(location.pathname) && new URLSearchParams(location.search).has('agentId');`);
    assert.equal(await session.execute(present('[data-testid="agent-creation"]')), false);
    await waitFor(present('[data-agent-availability="launching"]'));
    assert.match(await text('[data-agent-page]'), /Агент запускается/);
    assert.match(await text('[data-agent-page]'), /Code Reviewer/);
    await waitFor(present('[data-agent-availability="ready"]'), LAUNCH_MS + 15_000);
    assert.equal(
      await session.execute(`return document.querySelector('[data-agent-page]').dataset.agentStatus;`),
      'AGENT_STATUS_RUNNING',
    );
  });

  it("opens an MCP server's details from the Tools tab", async () => {
    await clickText('Инструменты');
    await waitFor(present('[data-tools-tab] [data-row^="mcp-"]'));
    assert.match(await text('[data-tools-tab]'), /git-mcp/);
    await waitFor(`return /Подключен/.test(document.querySelector('[data-tools-tab]').textContent);`, 15_000);
    await clickText('Подробнее', "//*[@data-tools-tab]");
    await waitFor(present('[data-testid="mcp-details"] [data-mcp-details="ready"]'));
    assert.match(await text('[data-testid="mcp-details"]'), /git-mcp/);
    assert.match(await text('[data-row="variable-GIT_HOST"]'), /git\.internal\.example/);
    assert.match(await text('[data-row="variable-GIT_TOKEN"]'), /^GIT_TOKEN•••••••••$/);
    await clickText('Ок', "//*[@data-testid='mcp-details']");
    await waitFor(`return !document.querySelector('[data-testid="mcp-details"]');`);
  });

  it('lists the new agent under the user agents and opens it from its card', async () => {
    await session.execute("history.back();");
    await waitFor(present('[data-catalogue-header]'));
    await waitFor(present('[data-agent-card]'));
    assert.match(await text('[data-agent-card]'), /Code Reviewer/);
    await clickText('В чат', "//*[@data-agent-card]");
    await waitFor(present('[data-agent-availability="ready"]'));
  });
});
