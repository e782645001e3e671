// Window and web view operations called from the real page with arguments of the wrong type:
// each is answered with a rejection naming the argument, and none acts on the caller's window.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import { seedSignedIn } from './lib/signed-in.mjs';

// Operations that take a window label (the caller's window when it is left out).
const LABELLED = [
  'window.scale_factor',
  'window.inner_position',
  'window.outer_position',
  'window.inner_size',
  'window.outer_size',
  'window.is_fullscreen',
  'window.is_minimized',
  'window.is_maximized',
  'window.is_focused',
  'window.is_decorated',
  'window.is_resizable',
  'window.is_maximizable',
  'window.is_minimizable',
  'window.is_closable',
  'window.is_visible',
  'window.is_enabled',
  'window.is_always_on_top',
  'window.title',
  'window.theme',
  'window.current_monitor',
  'window.primary_monitor',
  'window.available_monitors',
  'window.cursor_position',
  'window.internal_toggle_maximize',
  'window.close',
  'window.maximize',
  'window.unmaximize',
  'window.minimize',
  'window.toggle_maximize',
  'window.start_dragging',
  'webview.webview_position',
  'webview.webview_size',
];

const NOT_A_STRING = [5, 0, -1, 1.5, true, false, null, [], ['main'], {}, { label: 'main' }];
const NOT_A_BOOLEAN = ['true', 'false', 0, 1, null, [], {}];
const NOT_A_NUMBER = ['abc', '10', true, null, [], {}];
const NOT_A_SIZE = [
  5,
  '800x600',
  [800, 600],
  {},
  { width: '800', height: 600 },
  { width: 800 },
  { Logical: 5 },
  { type: 'Huge', width: 800, height: 600 },
  null,
];

// [command, args, the argument named in the answer]
function cases() {
  const table = [];
  for (const command of LABELLED) {
    for (const label of NOT_A_STRING) table.push([command, { label }, 'label']);
  }
  for (const label of NOT_A_STRING) {
    table.push(['window.set_size', { label, value: { width: 800, height: 600 } }, 'label']);
    table.push(['window.set_fullscreen', { label, value: true }, 'label']);
  }
  for (const value of NOT_A_SIZE) table.push(['window.set_size', { value }, 'value']);
  for (const value of NOT_A_BOOLEAN) table.push(['window.set_fullscreen', { value }, 'value']);
  for (const x of NOT_A_NUMBER) table.push(['window.monitor_from_point', { x, y: 0 }, 'x']);
  for (const y of NOT_A_NUMBER) table.push(['window.monitor_from_point', { x: 0, y }, 'y']);
  table.push(['window.set_size', {}, 'value']);
  table.push(['window.set_fullscreen', {}, 'value']);
  table.push(['window.monitor_from_point', { y: 0 }, 'x']);
  return table;
}

const WINDOW_STATE = `
  const invoke = window.__ORLUNE__.invoke;
  return {
    windows: await invoke('window.get_all_windows'),
    visible: await invoke('window.is_visible'),
    maximized: await invoke('window.is_maximized'),
    minimized: await invoke('window.is_minimized'),
    fullscreen: await invoke('window.is_fullscreen'),
    size: await invoke('window.inner_size'),
    page: location.href,
  };`;

describe('arguments of the wrong type', () => {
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

  it('are answered by name and never act on the caller window', async () => {
    const before = await shell.session.executeAsync(WINDOW_STATE);
    assert.equal(before.ok, true, before.error);
    assert.deepEqual(before.value.windows, ['main']);

    const table = cases();
    const answered = await shell.session.executeAsync(
      `const answers = [];
      for (const [command, callArgs] of args[0]) {
        answers.push(await window.__ORLUNE__.invoke(command, callArgs).then(
          (value) => ({ ok: true, value }),
          (error) => ({ ok: false, error: error.message })));
      }
      return answers;`,
      [table.map(([command, args]) => [command, args])],
    );
    assert.equal(answered.ok, true, answered.error);
    assert.equal(answered.value.length, table.length);
    const wrong = [];
    table.forEach(([command, args, name], i) => {
      const answer = answered.value[i];
      const expected = `invalid args \`${name}\` for command \`${command}\`: expected `;
      if (answer.ok || !answer.error.startsWith(expected)) {
        wrong.push({ command, args, answer });
      }
    });
    assert.deepEqual(wrong, []);

    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await shell.session.executeAsync(WINDOW_STATE), before);
  });

  it('still lets the right ones through', async () => {
    assert.deepEqual(await shell.session.invoke('window.is_maximized', { label: 'main' }), {
      ok: true,
      value: false,
    });
    assert.deepEqual(await shell.session.invoke('window.close', { label: 'nobody' }), {
      ok: false,
      error: 'window not found',
    });
    assert.deepEqual(await shell.session.invoke('webview.webview_size', { label: '' }), {
      ok: false,
      error: 'webview not found',
    });
    assert.deepEqual(await shell.session.invoke('window.set_size', { value: { width: 900, height: 650 } }), {
      ok: true,
      value: null,
    });
  });
});
