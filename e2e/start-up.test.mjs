// Every page load in the shell: the light first paint, the stored appearance applied before the
// page reports ready, the preference file, and the screen behind the gates.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, it } from 'node:test';

import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';

const STORE_FILE = 'orlune.app.json';

function environmentWith(preferences, extraEnv = {}) {
  const environment = freshEnvironment();
  Object.assign(environment.env, extraEnv);
  if (preferences) {
    mkdirSync(environment.appDataDir, { recursive: true });
    writeFileSync(join(environment.appDataDir, STORE_FILE), JSON.stringify(preferences, null, 2));
  }
  return environment;
}

async function withShell(environment, use) {
  const shell = await startShell(environment);
  try {
    return await use(shell.session);
  } finally {
    await shell.stop();
    environment.cleanup();
  }
}

const BODY = `return {
  theme: document.body.dataset.theme,
  background: document.body.style.backgroundColor,
  topBlur: document.body.style.getPropertyValue('--top-blur-bg'),
};`;

const DARK_BODY = { theme: 'dark', background: 'rgb(30, 30, 30)', topBlur: 'rgba(44, 44, 46, 0.5)' };
const LIGHT_BODY = { theme: 'light', background: 'rgb(255, 255, 255)', topBlur: 'rgba(246, 246, 246, 0.55)' };

describe('page start-up in the shell', () => {
  it('paints light first and shows the stored dark theme by the time the page reports ready', async () => {
    const environment = environmentWith({
      '@orlune/theme-preference': 'dark',
      '@orlune/text-size': 'xxxLarge',
      '@orlune/bold': 'true',
      // Signed in with an access token alone (nothing to refresh), so the gate opens on the catalogue.
      'orlune.auth.tokens': JSON.stringify({
        accessToken: 'seeded',
        expiresAt: Math.floor(Date.now() / 1000) + 3600,
      }),
    });
    await withShell(environment, async (session) => {
      // The main window is shown only once the page reported ready: this is its first visible state.
      assert.deepEqual(await session.execute(BODY), DARK_BODY);
      assert.deepEqual(await session.invoke('window.get_all_windows'), { ok: true, value: ['main'] });

      const marks = await session.execute(
        "return performance.getEntriesByType('mark').map((mark) => [mark.name, mark.detail.theme]);",
      );
      assert.deepEqual(marks, [
        ['orlune:first-render', 'light'],
        ['orlune:app-ready', 'dark'],
      ]);

      const firstPaint = await session.executeAsync(`
        const html = await (await fetch('/index.html')).text();
        return {
          light: html.includes('data-theme="light"') && html.includes('background-color: rgba(255, 255, 255, 1)'),
          loading: html.includes('data-orlune-view="loading"') && html.includes('Developed by Velcor'),
        };`);
      assert.deepEqual(firstPaint, { ok: true, value: { light: true, loading: true } });

      // The catalogue screen in the stored text size and weight; nothing waits for the drawing engine.
      await session.waitFor("return document.querySelector('[data-screen=\"catalog\"] h1') !== null;", {
        timeoutMs: 20_000,
      });
      const title = await session.execute(`
        const h1 = document.querySelector('[data-screen="catalog"] h1');
        const style = getComputedStyle(h1);
        return [h1.textContent, style.fontSize, style.lineHeight, style.fontWeight, style.fontFamily.split(',')[0]];`);
      assert.deepEqual(title, ['Каталог агентов', '24px', '30px', '700', '"Inter Variable"']);
      // The engine is not loaded at start-up, yet its files stay served for a component that
      // loads it on demand.
      assert.equal(await session.execute('return typeof window.CanvasKitInit;'), 'undefined');
      assert.equal(await session.execute('return document.querySelector(\'script[src*="canvaskit"]\');'), null);
      const engineFiles = await session.executeAsync(`
        const [script, module] = await Promise.all(
          ['canvaskit.js', 'canvaskit.wasm'].map((file) => fetch('/canvaskit-wasm/bin/full/' + file)),
        );
        const magic = new Uint8Array(await module.arrayBuffer(), 0, 4);
        return {
          script: [script.status, (await script.text()).includes('CanvasKitInit')],
          module: [module.status, Array.from(magic).join(' ')],
        };`);
      // A wasm module starts with "\0asm".
      assert.deepEqual(engineFiles, {
        ok: true,
        value: { script: [200, true], module: [200, '0 97 115 109'] },
      });

      // The engine compiles and draws under the page's policy, which lets scripts compile
      // WebAssembly but evaluate no strings.
      const drawn = await session.executeAsync(`
        const script = document.createElement('script');
        script.src = '/canvaskit-wasm/bin/full/canvaskit.js';
        await new Promise((resolve, reject) => {
          script.onload = resolve;
          script.onerror = () => reject(new Error('canvaskit.js did not load'));
          document.head.append(script);
        });
        const kit = await window.CanvasKitInit({ locateFile: (file) => '/canvaskit-wasm/bin/full/' + file });
        const surface = kit.MakeSurface(4, 4);
        const canvas = surface.getCanvas();
        canvas.clear(kit.Color(38, 208, 124, 1));
        const pixel = canvas.readPixels(0, 0, {
          width: 1, height: 1, colorType: kit.ColorType.RGBA_8888, alphaType: kit.AlphaType.Unpremul,
          colorSpace: kit.ColorSpace.SRGB,
        });
        surface.delete();
        const outcome = (run) => { try { run(); return 'ran'; } catch (error) { return error.name; } };
        return {
          pixel: Array.from(pixel),
          eval: outcome(() => window.eval('1 + 1')),
          newFunction: outcome(() => new Function('return 1')),
        };`);
      assert.deepEqual(drawn, {
        ok: true,
        value: { pixel: [38, 208, 124, 255], eval: 'EvalError', newFunction: 'EvalError' },
      });
    });
  });

  // The first visible state for a stored theme preference and the system's colour scheme.
  const themeCases = [
    { stored: null, gtkTheme: 'Adwaita', systemDark: false, body: LIGHT_BODY },
    { stored: 'system', gtkTheme: 'Adwaita:dark', systemDark: true, body: DARK_BODY },
    // Read exactly: "Dark" is no accepted value, so the default "system" applies.
    { stored: 'Dark', gtkTheme: 'Adwaita', systemDark: false, body: LIGHT_BODY },
  ];
  for (const { stored, gtkTheme, systemDark, body } of themeCases) {
    it(`starts ${body.theme} with the theme preference ${stored ?? 'unset'} on the ${gtkTheme} scheme`, async () => {
      const preferences = stored === null ? null : { '@orlune/theme-preference': stored };
      await withShell(environmentWith(preferences, { GTK_THEME: gtkTheme }), async (session) => {
        assert.equal(await session.execute("return matchMedia('(prefers-color-scheme: dark)').matches;"), systemDark);
        assert.deepEqual(await session.execute(BODY), body);
        assert.deepEqual(await session.invoke('window.get_all_windows'), { ok: true, value: ['main'] });
      });
    });
  }

  it('keeps preferences in the app store file, read at the next start', async () => {
    const environment = freshEnvironment();
    const file = join(environment.appDataDir, STORE_FILE);
    const first = await startShell(environment);
    try {
      // The same calls the page's preference storage makes inside the shell.
      const written = await first.session.executeAsync(`
        const invoke = window.__ORLUNE__.invoke;
        const rid = await invoke('store.load', { path: '${STORE_FILE}', autoSave: true });
        await invoke('store.set', { rid, key: '@orlune/theme-preference', value: 'dark' });
        await invoke('store.set', { rid, key: '@orlune/text-size', value: 'Small' });
        return rid;`);
      assert.equal(written.ok, true, written.error);
      // Saved automatically shortly after the last change.
      for (let tries = 0; ; tries += 1) {
        let saved = null;
        try {
          saved = JSON.parse(readFileSync(file, 'utf8'));
        } catch {
          // not written yet
        }
        if (saved?.['@orlune/text-size'] === 'Small') {
          assert.deepEqual(saved, { '@orlune/theme-preference': 'dark', '@orlune/text-size': 'Small' });
          break;
        }
        assert.ok(tries < 200, 'the store file was never saved');
        await sleep(50);
      }
    } finally {
      await first.stop();
    }

    await withShell(environment, async (session) => {
      assert.deepEqual(await session.execute(BODY), DARK_BODY);
    });
  });
});
