// The real shell driven through WebKitWebDriver: start-up, serving, permissions, deep links.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, describe, it } from 'node:test';

import { freshEnvironment, shellBinary } from './lib/shell-env.mjs';
import { seedSignedIn } from './lib/signed-in.mjs';
import { Driver, freePort } from './lib/webdriver.mjs';

function runShell(args, env) {
  return new Promise((resolve) => {
    const child = spawn(shellBinary, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('exit', (code) => resolve({ code, stderr }));
  });
}

describe('the shell', () => {
  let environment;
  let driver;
  let session;

  before(async () => {
    environment = freshEnvironment();
    seedSignedIn(environment);
    driver = await Driver.start({ env: environment.env });
    session = await driver.newSession({ binary: shellBinary, args: ['orlune://first-start'] });
    await session.waitUntilVisible();
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    environment?.cleanup();
  });

  it('shows the web client in the main window once the page reports ready', async () => {
    assert.equal(await session.execute('return location.href;'), 'orlune-app://localhost/index.html');
    assert.equal(await session.execute('return document.title;'), 'Orlune');
    assert.deepEqual(await session.invoke('window.get_all_windows'), { ok: true, value: ['main'] });
    assert.deepEqual(await session.invoke('window.is_visible'), { ok: true, value: true });
  });

  it('serves every route from the table under a policy that stops injected inline scripts', async () => {
    const result = await session.executeAsync(`
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const injected = document.createElement('script');
      injected.textContent = 'window.__injectedRan = true;';
      document.head.append(injected);
      await new Promise((r) => setTimeout(r, 100));
      const chat = await fetch('/chat?agentId=1#x');
      const unknown = await fetch('/no/such/page');
      return {
        injectedRan: window.__injectedRan === true,
        violations,
        chat: chat.status,
        chatIsPage: (await chat.text()).includes('data-orlune-view="loading"'),
        unknownIsIndex: (await unknown.text()).includes('<title>Orlune</title>'),
      };`);
    assert.equal(result.ok, true, result.error);
    assert.equal(result.value.injectedRan, false);
    assert.ok(result.value.violations.some((d) => d.startsWith('script-src')), result.value.violations);
    assert.equal(result.value.chat, 200);
    assert.equal(result.value.chatIsPage, true);
    assert.equal(result.value.unknownIsIndex, true);
  });

  it('catches the sign-in redirect on the loopback listener', async () => {
    const port = await freePort();
    const redirectUri = `http://localhost:${port}/callback`;
    const started = await session.executeAsync(
      `window.__loopback = [];
      await window.__ORLUNE__.listen('oauth-loopback-callback', (url) => window.__loopback.push(['callback', url]));
      await window.__ORLUNE__.listen('oauth-loopback-error', (message) => window.__loopback.push(['error', message]));
      return await window.__ORLUNE__.invoke('oauth_begin_loopback', { redirectUri: args[0] });`,
      [` ${redirectUri} `],
    );
    assert.deepEqual(started, { ok: true, value: null });

    assert.deepEqual(await session.invoke('oauth_begin_loopback', { redirectUri }), {
      ok: false,
      error: `Порт ${port} занят или недоступен: Address already in use`,
    });
    assert.equal((await fetch(`http://127.0.0.1:${port}/favicon.ico`)).status, 404);
    const browser = await fetch(`http://127.0.0.1:${port}/callback?code=abc&state=xyz`);
    assert.equal(browser.status, 200);
    assert.match(await browser.text(), /Готово/);
    const events = await session.waitFor('return window.__loopback.length > 0 && window.__loopback;');
    assert.deepEqual(events, [['callback', `http://localhost:${port}/callback?code=abc&state=xyz`]]);
    await assert.rejects(fetch(`http://127.0.0.1:${port}/callback?code=again`));
  });

  it('keeps the deep link it was started with', async () => {
    assert.deepEqual(await session.invoke('deep_link.get_current'), {
      ok: true,
      value: ['orlune://first-start'],
    });
  });

  it('takes the deep link of a second start, which exits at once', async () => {
    const listening = await session.executeAsync(`
      window.__deepLinks = [];
      await window.__ORLUNE__.listen('deep-link://new-url', (urls) => window.__deepLinks.push(urls));
      return true;`);
    assert.equal(listening.ok, true, listening.error);

    const second = await runShell(['orlune://x'], environment.env);
    assert.equal(second.code, 0, second.stderr);
    const links = await session.waitFor('return window.__deepLinks.length > 0 && window.__deepLinks;');
    assert.deepEqual(links, [['orlune://x']]);
    assert.deepEqual(await session.invoke('deep_link.get_current'), { ok: true, value: ['orlune://x'] });
    assert.deepEqual(await session.invoke('window.get_all_windows'), { ok: true, value: ['main'] });

    const ignored = await runShell(['https://example.com', 'not a url'], environment.env);
    assert.equal(ignored.code, 0, ignored.stderr);
    assert.deepEqual(await session.execute('return window.__deepLinks;'), [['orlune://x']]);
  });
});
