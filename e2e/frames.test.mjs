// Frames inside the app's page: the policy lets the page embed any https address, and nothing
// inside such a frame may reach the shell. WebDriver runs each attempt inside the frame, as the
// frame's own scripts would.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';

// What a frame tries for each command: the bridge object, the raw message handler, and the top
// document's request event. Each attempt ends as {route, outcome}.
const ATTEMPTS = `
  const [command, commandArgs] = args;
  const attempt = async (route, run) => {
    try {
      return { route, outcome: 'answered', value: await run() };
    } catch (error) {
      return { route, outcome: error && error.name === 'SecurityError' ? 'blocked' : 'failed', error: String(error && error.message || error) };
    }
  };
  const results = [];
  const message = JSON.stringify({ cmd: command, args: commandArgs });
  results.push(await attempt('bridge', () => window.__ORLUNE__.invoke(command, commandArgs)));
  const handler = () => window.webkit.messageHandlers.orlune;
  results.push(await attempt('handler', () => handler().postMessage(message)));
  results.push(await attempt('handler with url', () =>
    handler().postMessage({ url: 'orlune-app://localhost/index.html', message })));
  results.push(await attempt('top bridge', () => window.top.__ORLUNE__.invoke(command, commandArgs)));
  results.push(await attempt('top document', async () =>
    window.top.document.dispatchEvent(new CustomEvent('orlune-bridge:request', { detail: '1:' + message, cancelable: true }))));
  window.top.postMessage(message, '*');
  return results;`;

describe('a frame of another origin inside the app page', () => {
  let sandbox;
  let environment;
  let shell;
  let victim;

  before(async () => {
    sandbox = await startSandbox();
    environment = freshEnvironment();
    shell = await startShell(environment);
    victim = join(environment.home, 'victim.txt');
    const framed = await shell.session.executeAsync(
      `window.__heard = [];
      await window.__ORLUNE__.listen('frame-probe', (payload) => window.__heard.push(payload));
      const frame = document.createElement('iframe');
      frame.id = 'remote';
      frame.src = args[0] + '/auth/system/openid/.well-known/openid-configuration';
      const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
      document.body.append(frame);
      await loaded;
      return frame.src;`,
      [sandbox.origin],
    );
    assert.equal(framed.ok, true, framed.error);
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('reaches no command and no listener of the page, by any route', async () => {
    writeFileSync(victim, 'secret');
    await shell.session.switchToFrame(await shell.session.findElement('#remote'));
    const origin = await shell.session.execute('return location.origin;');
    assert.equal(origin, sandbox.origin);
    const cases = [
      ['read_file_base64', { path: victim }],
      ['store.load', { path: 'orlune.app.json' }],
      ['opener.open_url', { url: 'https://example.com/from-a-frame' }],
      ['event.emit', { event: 'frame-probe', payload: 'from the frame' }],
      ['app_ready', {}],
      ['window.close', {}],
    ];
    const outcomes = {};
    for (const [command, args] of cases) {
      const tried = await shell.session.executeAsync(ATTEMPTS, [command, args]);
      assert.equal(tried.ok, true, tried.error);
      outcomes[command] = tried.value.map(({ route, outcome }) => `${route}: ${outcome}`);
    }
    const none = [
      'bridge: failed',
      'handler: failed',
      'handler with url: failed',
      'top bridge: blocked',
      'top document: blocked',
    ];
    assert.deepEqual(outcomes, Object.fromEntries(cases.map(([command]) => [command, none])));
    await shell.session.switchToTopFrame();

    // The page itself still works, heard nothing from the frame, and its own events arrive.
    const page = await shell.session.executeAsync(
      `await new Promise((resolve) => setTimeout(resolve, 300));
      const heardFromFrame = window.__heard.slice();
      await window.__ORLUNE__.invoke('event.emit', { event: 'frame-probe', payload: 'from the page' });
      await new Promise((resolve) => setTimeout(resolve, 300));
      return {
        heardFromFrame,
        heard: window.__heard,
        name: await window.__ORLUNE__.invoke('app.name'),
        windows: await window.__ORLUNE__.invoke('window.get_all_windows'),
      };`,
    );
    assert.deepEqual(page, {
      ok: true,
      value: { heardFromFrame: [], heard: ['from the page'], name: 'Orlune', windows: ['main'] },
    });
    assert.deepEqual(environment.openedUrls(), []);
  });
});
