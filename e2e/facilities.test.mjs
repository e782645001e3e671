// The shell's facilities as pages use them: store files, opener and link clicks, refusals.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import { seedSignedIn } from './lib/signed-in.mjs';

const CONTROL = '\uE009';

async function waitFor(read, { timeoutMs = 10_000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = read();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('timed out');
    await sleep(50);
  }
}

describe('store files', () => {
  const environment = freshEnvironment();
  after(() => environment.cleanup());

  it('survive a restart, owner-only, as two-space JSON', async () => {
    const first = await startShell(environment);
    try {
      const saved = await first.session.executeAsync(`
        const invoke = window.__ORLUNE__.invoke;
        const rid = await invoke('store.load', { path: 'orlune.app.json', autoSave: 100 });
        const again = await invoke('store.load', { path: 'orlune.app.json' });
        await invoke('store.set', { rid, key: '@orlune/theme-preference', value: 'dark' });
        await invoke('store.set', { rid, key: 'orlune.auth.tokens', value: '{"accessToken":"a"}' });
        await invoke('store.save', { rid });
        return { same: rid === again, length: await invoke('store.length', { rid }) };`);
      assert.deepEqual(saved, { ok: true, value: { same: true, length: 2 } });
    } finally {
      await first.stop();
    }

    const file = join(environment.appDataDir, 'orlune.app.json');
    assert.equal(statSync(file).mode & 0o777, 0o600);
    assert.equal(
      readFileSync(file, 'utf8'),
      '{\n  "@orlune/theme-preference": "dark",\n  "orlune.auth.tokens": "{\\"accessToken\\":\\"a\\"}"\n}',
    );

    const second = await startShell(environment);
    try {
      const read = await second.session.executeAsync(`
        const invoke = window.__ORLUNE__.invoke;
        const rid = await invoke('store.load', { path: 'orlune.app.json' });
        return {
          theme: await invoke('store.get', { rid, key: '@orlune/theme-preference' }),
          missing: await invoke('store.get', { rid, key: 'nothing' }),
          has: await invoke('store.has', { rid, key: 'orlune.auth.tokens' }),
          deleted: await invoke('store.delete', { rid, key: 'orlune.auth.tokens' }),
          keys: await invoke('store.keys', { rid }),
        };`);
      assert.deepEqual(read, {
        ok: true,
        value: { theme: 'dark', missing: null, has: true, deleted: true, keys: ['@orlune/theme-preference'] },
      });
      // Automatic saving writes the deletion shortly after the last change.
      await waitFor(() => !readFileSync(file, 'utf8').includes('accessToken'));
    } finally {
      await second.stop();
    }
  });

  it('set a corrupt file aside instead of overwriting it', async () => {
    const corrupt = freshEnvironment();
    try {
      mkdirSync(corrupt.appDataDir, { recursive: true });
      writeFileSync(join(corrupt.appDataDir, 'orlune.app.json'), 'not json {');
      const shell = await startShell(corrupt);
      try {
        const loaded = await shell.session.executeAsync(`
          const rid = await window.__ORLUNE__.invoke('store.load', { path: 'orlune.app.json' });
          return await window.__ORLUNE__.invoke('store.length', { rid });`);
        assert.deepEqual(loaded, { ok: true, value: 0 });
      } finally {
        await shell.stop();
      }
      const kept = readdirSync(corrupt.appDataDir).filter((name) => name.startsWith('orlune.app.json.corrupt-'));
      assert.equal(kept.length, 1);
      assert.equal(readFileSync(join(corrupt.appDataDir, kept[0]), 'utf8'), 'not json {');
    } finally {
      corrupt.cleanup();
    }
  });
});

describe('opener, links and refusals', () => {
  const environment = freshEnvironment();
  let shell;
  before(async () => {
    seedSignedIn(environment);
    shell = await startShell(environment);
  });
  after(async () => {
    await shell?.stop();
    environment.cleanup();
  });

  it('refuses what the permissions do not grant', async () => {
    for (const [command, args] of [
      ['window.show', {}],
      ['window.set_focus', {}],
      ['os.hostname', {}],
      ['opener.open_path', { path: '/etc' }],
    ]) {
      assert.deepEqual(await shell.session.invoke(command, args), {
        ok: false,
        error: `Command ${command} not allowed by ACL`,
      });
    }
    assert.deepEqual(await shell.session.invoke('app.identifier'), { ok: true, value: 'com.velcor.orlune' });
    assert.deepEqual(await shell.session.invoke('opener.open_url', { url: 'file:///etc/passwd' }), {
      ok: false,
      error: 'Not allowed to open url file:///etc/passwd',
    });
  });

  it('opens https links in the system browser', async () => {
    assert.deepEqual(await shell.session.invoke('opener.open_url', { url: 'https://example.com/docs' }), {
      ok: true,
      value: null,
    });
    await waitFor(() => environment.openedUrls().includes('https://example.com/docs'));
  });

  it('judges the scheme whatever its case, and refuses raw line breaks', async () => {
    assert.deepEqual(await shell.session.invoke('opener.open_url', { url: 'HTTPS://example.com/upper' }), {
      ok: true,
      value: null,
    });
    await waitFor(() => environment.openedUrls().includes('HTTPS://example.com/upper'));
    for (const url of [
      'https://example.com/a\r\nhttps://evil.example/',
      'https://example.com/a\nb',
      'https://example.com/\u0000',
      'https://example.com/\t',
    ]) {
      assert.deepEqual(await shell.session.invoke('opener.open_url', { url }), {
        ok: false,
        error:
          'invalid args `url` for command `opener.open_url`: expected a URL without control characters (such as CR or LF)',
      });
    }
    assert.deepEqual(await shell.session.invoke('opener.open_url', { url: 'FILE:///etc/passwd' }), {
      ok: false,
      error: 'Not allowed to open url FILE:///etc/passwd',
    });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(
      environment.openedUrls().some((line) => line.includes('evil')),
      false,
    );
  });

  it('sends a Ctrl-click and a new-tab link to the system browser', async () => {
    await shell.session.execute(`
      document.body.insertAdjacentHTML('beforeend',
        '<a id="ctrl" href="https://example.com/ctrl" style="position:fixed;top:200px;left:300px;z-index:2147483647">ctrl</a>' +
        '<a id="blank" href="https://example.com/blank" target="_blank" style="position:fixed;top:240px;left:300px;z-index:2147483647">blank</a>');`);
    await shell.session.clickWith(await shell.session.findElement('#ctrl'), CONTROL);
    await shell.session.clickWith(await shell.session.findElement('#blank'));
    await waitFor(
      () =>
        environment.openedUrls().includes('https://example.com/ctrl') &&
        environment.openedUrls().includes('https://example.com/blank'),
    );
    assert.equal(await shell.session.execute('return location.href;'), 'orlune-app://localhost/index.html');
  });
});
