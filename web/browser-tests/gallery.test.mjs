// The design-system gallery in headless Chromium, both themes side by side, kept as a
// screenshot for review (under build/artefacts, not committed).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';
import { createServer } from 'vite';

const webRoot = resolve(fileURLToPath(new URL('..', import.meta.url)));
const artefacts = join(webRoot, '..', 'build', 'artefacts');

describe('design-system gallery', () => {
  let server;
  let browser;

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
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // Font size and line height the type scale gives a headline and a caption at each text size.
  const expectedSizes = {
    Large: { headline: ['15px', '20px'], caption1: ['11px', '15px'] },
    xxxLarge: { headline: ['20px', '26px'], caption1: ['15px', '20px'] },
  };

  for (const [textSize, sizes] of Object.entries(expectedSizes)) {
    it(`renders every section in light and dark at ${textSize}`, async () => {
      const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      const base = server.resolvedUrls.local[0].replace(/\/$/, '');
      await page.goto(`${base}/gallery`);
      await page.waitForSelector('[data-gallery-column="dark"]', { timeout: 30_000 });
      if (textSize !== 'Large') {
        await page.getByRole('radio', { name: textSize, exact: true }).first().click();
      }
      const rendered = () =>
        page.evaluate(() =>
          [...document.querySelectorAll('[data-gallery-column]')].map((column) =>
            Object.fromEntries(
              ['headline', 'caption1'].map((variant) => {
                const style = getComputedStyle(column.querySelector(`[data-variant="${variant}"]`));
                return [variant, [style.fontSize, style.lineHeight]];
              }),
            ),
          ),
        );
      await page.waitForSelector(`[role="radio"][aria-checked="true"]:text-is("${textSize}")`);
      assert.deepEqual(await rendered(), [sizes, sizes]);
      await page.waitForTimeout(300);
      mkdirSync(artefacts, { recursive: true });
      await page.screenshot({ path: join(artefacts, `gallery-${textSize}.png`), fullPage: true });
      assert.deepEqual(errors, []);
      assert.equal(await page.locator('[data-gallery-column]').count(), 2);
      await page.close();
    });
  }
});
