// The kit's list rows in headless Chromium, where their style sheet applies: the selection fill of
// both themes, the menu button a pointed-at row shows (at once under reduced motion), and the ring
// of a row reached by keyboard.
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';
import { createServer } from 'vite';

const webRoot = resolve(fileURLToPath(new URL('..', import.meta.url)));

describe('list rows', () => {
  let server;
  let browser;
  let page;

  before(async () => {
    server = await createServer({
      root: webRoot,
      configFile: join(webRoot, 'vite.config.ts'),
      server: { port: 0, strictPort: false, host: '127.0.0.1' },
      logLevel: 'error',
    });
    await server.listen();
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
    });
    page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    // Hang guards only: a cold dev server prepares its dependencies on the first load.
    await page.goto(`${server.resolvedUrls.local[0].replace(/\/$/, '')}/gallery`, {
      timeout: 180_000,
    });
    await page.waitForSelector('[data-gallery-column="dark"] [data-item="b"]', {
      timeout: 180_000,
    });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  const row = (mode, id) => `[data-gallery-column="${mode}"] [data-item="${id}"]`;
  const style = (css, property) =>
    page.$eval(css, (element, name) => getComputedStyle(element)[name], property);

  it('fills only the selected row, with the tertiary fill of each theme', async () => {
    assert.equal(await style(row('light', 'b'), 'backgroundColor'), 'rgba(0, 0, 0, 0.05)');
    assert.equal(await style(row('dark', 'b'), 'backgroundColor'), 'rgba(255, 255, 255, 0.05)');
    assert.equal(await style(row('light', 'a'), 'backgroundColor'), 'rgba(0, 0, 0, 0)');
    assert.equal(await style(row('light', 'a'), 'cursor'), 'pointer');
  });

  for (const [reducedMotion, duration] of [
    ['reduce', '0s'],
    ['no-preference', '0.25s'],
  ]) {
    it(`shows the menu button of a pointed-at row (motion: ${reducedMotion})`, async () => {
      await page.emulateMedia({ reducedMotion });
      await page.mouse.move(0, 0);
      const button = `${row('light', 'b')} [data-menu-button]`;
      assert.equal(await style(row('light', 'b'), 'transitionDuration'), duration);
      await page.waitForFunction(
        (css) => getComputedStyle(document.querySelector(css)).opacity === '0',
        button,
      );
      await page.hover(row('light', 'b'));
      if (reducedMotion === 'reduce') {
        assert.equal(await style(button, 'opacity'), '1');
      } else {
        await page.waitForFunction(
          (css) => getComputedStyle(document.querySelector(css)).opacity === '1',
          button,
        );
      }
      await page.mouse.move(0, 0);
    });
  }

  it('rings a row reached by keyboard, not one pressed with the pointer', async () => {
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.click(row('light', 'a'));
    assert.equal(await style(row('light', 'a'), 'boxShadow'), 'none');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.item), 'a');
    assert.equal(
      await style(row('light', 'a'), 'boxShadow'),
      'rgb(0, 128, 64) 0px 0px 0px 2px inset',
    );
  });
});
