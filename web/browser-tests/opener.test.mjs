// The opener's browser fallback in headless Chromium with its popup blocker on: a tab opened
// from a click is cut loose from the page and sent no referrer, and a tab the browser refuses
// is noticed (the page navigates itself, or stays when it only wanted a tab).
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';
import { createServer } from 'vite';

const webRoot = resolve(fileURLToPath(new URL('..', import.meta.url)));

describe('opener browser fallback', () => {
  let server;
  let browser;
  let base;

  before(async () => {
    server = await createServer({
      root: webRoot,
      configFile: join(webRoot, 'vite.config.ts'),
      server: { port: 0, strictPort: false, host: '127.0.0.1' },
      logLevel: 'error',
    });
    await server.listen();
    base = server.resolvedUrls.local[0].replace(/\/$/, '');
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      // Playwright turns the popup blocker off by default; these tests need it on.
      ignoreDefaultArgs: ['--disable-popup-blocking'],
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

  // A fresh page; every request for an address under /elsewhere/ of the app's origin is answered
  // with a small page and its referrer recorded.
  async function freshPage() {
    const context = await browser.newContext();
    const referrers = new Map();
    await context.route(`${base}/elsewhere/**`, (route) => {
      const request = route.request();
      referrers.set(request.url(), request.headers().referer ?? null);
      return route.fulfill({ contentType: 'text/html', body: '<!doctype html><p>elsewhere</p>' });
    });
    const page = await context.newPage();
    return { context, page, referrers };
  }

  it('opens a detached tab without a referrer when the browser allows it', async () => {
    const { context, page, referrers } = await freshPage();
    await page.goto(`${base}/splash.html`);
    await page.evaluate(async () => {
      window.__opener = await import('/lib/bridge/opener.ts');
      // Every navigation of the page itself is noted and held back, so the page stays to tell.
      window.__navigations = [];
      navigation.addEventListener('navigate', (event) => {
        window.__navigations.push(event.destination.url);
        event.preventDefault();
      });
    });
    const target = `${base}/elsewhere/authorize?state=1`;
    await page.evaluate((url) => {
      const button = document.createElement('button');
      button.id = 'open';
      button.textContent = 'open';
      button.onclick = () => {
        window.__result = window.__opener.openUrl(url, { fallback: 'new-tab-or-navigate' });
      };
      document.body.append(button);
    }, target);

    const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#open')]);
    await tab.waitForURL(target);
    assert.equal(await page.evaluate(() => window.__result), true);
    assert.equal(await tab.evaluate(() => window.opener), null, 'the tab cannot reach the page');
    assert.equal(referrers.get(target), null, 'the tab is not told where it came from');
    assert.deepEqual(await page.evaluate(() => window.__navigations), [], 'the page stays');
    assert.equal(context.pages().length, 2);
    await context.close();
  });

  // Playwright runs evaluated scripts as if the user had just clicked, which lets a popup
  // through; a script of the page itself asks for the tab here, right after loading, and reports
  // the answer and any navigation it started by fetching /elsewhere/done.
  async function openOnLoad(url, fallback) {
    const { context, page } = await freshPage();
    await page.addInitScript(() => {
      const order = new URLSearchParams(location.hash.slice(1));
      if (!order.has('open')) {
        return;
      }
      let navigatedTo = '';
      navigation.addEventListener('navigate', (event) => {
        navigatedTo = event.destination.url;
      });
      window.addEventListener('DOMContentLoaded', async () => {
        const { openUrl } = await import('/lib/bridge/opener.ts');
        const opened = await openUrl(order.get('open'), { fallback: order.get('fallback') });
        void fetch(`/elsewhere/done?${new URLSearchParams({ opened, navigatedTo })}`);
      });
    });
    const done = page.waitForRequest((request) => request.url().includes('/elsewhere/done'));
    await page.goto(`${base}/splash.html#${new URLSearchParams({ open: url, fallback })}`);
    const report = new URL((await done).url()).searchParams;
    return { context, page, opened: report.get('opened'), navigatedTo: report.get('navigatedTo') };
  }

  it('notices a refused tab and navigates the page itself', async () => {
    const target = `${base}/elsewhere/authorize?state=2`;
    const { context, page, opened, navigatedTo } = await openOnLoad(target, 'new-tab-or-navigate');
    assert.equal(opened, 'true');
    assert.equal(navigatedTo, target);
    await page.waitForURL(target);
    assert.equal(context.pages().length, 1, 'no tab was opened');
    await context.close();
  });

  it('leaves the page alone when only a tab was wanted and it was refused', async () => {
    const { context, opened, navigatedTo } = await openOnLoad(`${base}/elsewhere/link`, 'new-tab');
    assert.equal(opened, 'false');
    assert.equal(navigatedTo, '');
    assert.equal(context.pages().length, 1, 'no tab was opened');
    await context.close();
  });
});
