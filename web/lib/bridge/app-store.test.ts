import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getAppStore, readStoreValue, readWithRetry, writeStoreValue } from './app-store';
import { installFakeShell, type FakeShell } from './testing/fake-shell';

let shell: FakeShell;

beforeEach(() => {
  shell = installFakeShell();
});

afterEach(() => {
  shell.remove();
  vi.useRealTimers();
});

describe('app store handle', () => {
  it('is opened once per file name, with automatic saving, by concurrent first users', async () => {
    const [first, second] = await Promise.all([
      getAppStore('shared.json'),
      getAppStore('shared.json'),
    ]);
    await Promise.all([first.set('a', '1'), second.set('b', '2'), first.get('a')]);

    expect(first).toBe(second);
    expect(await getAppStore('other.json')).not.toBe(first);
    expect(shell.calls.filter((call) => call.cmd === 'store.load')).toEqual([
      { cmd: 'store.load', args: { path: 'shared.json', autoSave: true } },
    ]);
    expect([...(shell.files.get('shared.json') ?? [])]).toEqual([
      ['a', '1'],
      ['b', '2'],
    ]);
  });

  it('opens the file before every read and write, again after a failed opening', async () => {
    shell.files.set('retry.json', new Map([['k', 'v']]));
    shell.failNext('store.load', 'disk full');
    const store = await getAppStore('retry.json');

    await expect(store.get('k')).rejects.toThrow('disk full');
    await expect(store.get('k')).resolves.toBe('v');
    expect(shell.commands()).toEqual(['store.load', 'store.load', 'store.get']);
  });

  it('reads anything but a string as absent', async () => {
    shell.files.set(
      'kinds.json',
      new Map<string, unknown>([
        ['n', 5],
        ['o', { a: 1 }],
        ['s', 'x'],
      ]),
    );
    const store = await getAppStore('kinds.json');
    expect(await Promise.all(['n', 'o', 's', 'missing'].map((key) => store.get(key)))).toEqual([
      null,
      null,
      'x',
      null,
    ]);
  });

  it('writes through the shared handle', async () => {
    await writeStoreValue('@orlune/bold', 'true', 'write.json');
    expect(shell.files.get('write.json')?.get('@orlune/bold')).toBe('true');
    await expect(readStoreValue('@orlune/bold', 'write.json')).resolves.toBe('true');
  });

  it('is not available outside the shell', async () => {
    shell.remove();
    await expect(getAppStore('outside.json')).rejects.toThrow(/not available/);
    await expect(readStoreValue('key', 'outside.json')).resolves.toBeNull();
  });
});

describe('store read retry', () => {
  async function attemptTimes(outcomes: (string | Error)[]) {
    vi.useFakeTimers();
    const times: number[] = [];
    const start = Date.now();
    const read = vi.fn(async () => {
      times.push(Date.now() - start);
      const outcome = outcomes[times.length - 1];
      if (outcome instanceof Error || outcome === undefined) {
        throw outcome ?? new Error('no outcome');
      }
      return outcome;
    });
    const result = readWithRetry(read);
    await vi.runAllTimersAsync();
    return { result: await result, times };
  }

  it.each([
    { outcomes: ['v'], result: 'v', times: [0] },
    { outcomes: [new Error('busy'), 'v'], result: 'v', times: [0, 100] },
    { outcomes: [new Error('busy'), new Error('busy'), 'v'], result: 'v', times: [0, 100, 400] },
    {
      outcomes: [new Error('busy'), new Error('busy'), new Error('busy'), 'never'],
      result: null,
      times: [0, 100, 400],
    },
  ])('attempts at $times ms give $result', async ({ outcomes, result, times }) => {
    expect(await attemptTimes(outcomes)).toEqual({ result, times });
  });
});
