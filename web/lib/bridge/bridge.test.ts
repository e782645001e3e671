import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  announceAppReady,
  confirmDialog,
  getCurrentDeepLinks,
  invoke,
  isInsideShell,
  isWindowFullscreen,
  onDeepLinks,
  openUrl,
  pickFiles,
  readFileBase64,
  setWindowSize,
  windowInnerSize,
} from './index';
import { installFakeShell, type FakeShell } from './testing/fake-shell';

let shell: FakeShell | undefined;

afterEach(() => {
  shell?.remove();
  shell = undefined;
  vi.unstubAllGlobals();
});

const QUESTION = {
  title: 'Delete chat?',
  message: 'It goes.',
  okLabel: 'Delete',
  cancelLabel: 'Cancel',
};

describe('shell bridge', () => {
  it('reports no shell in a plain browser and refuses commands', async () => {
    vi.stubGlobal('window', {});
    expect(isInsideShell()).toBe(false);
    await expect(invoke('app_ready')).rejects.toThrow(/not available/);
    await expect(announceAppReady()).resolves.toBeUndefined();
  });

  it('announces readiness once per page and swallows a rejection', async () => {
    shell = installFakeShell();
    shell.failNext('app_ready', 'unknown command');
    await expect(announceAppReady()).resolves.toBeUndefined();
    await expect(announceAppReady()).resolves.toBeUndefined();
    expect(shell.calls).toEqual([{ cmd: 'app_ready', args: {} }]);
  });

  it('passes commands and their arguments through', async () => {
    shell = installFakeShell();
    shell.answer('read_file_base64', ({ path }) => `bytes of ${String(path)}`);
    await expect(readFileBase64('file:///tmp/a%20b.png')).resolves.toBe('bytes of /tmp/a b.png');
    expect(shell.calls).toEqual([{ cmd: 'read_file_base64', args: { path: '/tmp/a b.png' } }]);
  });
});

describe('command map', () => {
  it('types each command with its arguments; the shell still refuses what it does not know', async () => {
    shell = installFakeShell();
    const rid: number = await invoke('store.load', { path: 'a.json', autoSave: true });
    expect(rid).toBe(0);

    // @ts-expect-error: no such command
    await expect(invoke('store.gett', { rid, key: 'k' })).rejects.toThrow(
      'Command store.gett not allowed by ACL',
    );
    // @ts-expect-error: the key is missing
    await expect(invoke('store.get', { rid })).resolves.toBeNull();
    // @ts-expect-error: a command without arguments takes none
    await expect(invoke('app_ready', { now: true })).resolves.toBeNull();
  });
});

describe('confirm dialog helper', () => {
  it.each([
    { destructive: true, kind: 'warning', answer: true },
    { destructive: false, kind: 'info', answer: false },
  ])('asks the shell as "$kind"', async ({ destructive, kind, answer }) => {
    shell = installFakeShell();
    shell.answer('dialog.ask', () => answer);
    await expect(confirmDialog({ ...QUESTION, destructive })).resolves.toBe(answer);
    expect(shell.calls).toEqual([{ cmd: 'dialog.ask', args: { ...QUESTION, kind } }]);
  });

  it('counts a failed shell dialog as not confirmed', async () => {
    shell = installFakeShell();
    shell.failNext('dialog.ask', 'no display');
    await expect(confirmDialog(QUESTION)).resolves.toBe(false);
  });

  it('falls back to the browser confirm box with the title, a blank line and the message', async () => {
    const confirm = vi.fn(() => true);
    vi.stubGlobal('window', { confirm });
    await expect(confirmDialog(QUESTION)).resolves.toBe(true);
    expect(confirm).toHaveBeenCalledWith('Delete chat?\n\nIt goes.');

    vi.stubGlobal('window', {});
    await expect(confirmDialog(QUESTION)).resolves.toBe(false);
  });
});

describe('browser fallbacks', () => {
  it('skip or answer neutrally without the bridge', async () => {
    vi.stubGlobal('window', {});
    expect(
      await Promise.all([
        pickFiles(),
        getCurrentDeepLinks(),
        isWindowFullscreen(),
        windowInnerSize(),
        setWindowSize({ width: 800, height: 600 }),
      ]),
    ).toEqual([[], null, false, undefined, undefined]);
    expect(typeof (await onDeepLinks(() => {}))).toBe('function');
  });

  it('open addresses in a new tab, navigating the page when the tab is refused', async () => {
    const open = vi.fn((): unknown => null);
    const assign = vi.fn();
    vi.stubGlobal('window', { open, location: { assign } });

    await expect(openUrl('https://a.test/', { fallback: 'none' })).resolves.toBe(false);
    await expect(openUrl('https://b.test/')).resolves.toBe(false);
    await expect(openUrl('https://c.test/', { fallback: 'new-tab-or-navigate' })).resolves.toBe(
      true,
    );
    expect(open.mock.calls).toEqual([
      ['about:blank', '_blank'],
      ['about:blank', '_blank'],
    ]);
    expect(assign.mock.calls).toEqual([['https://c.test/']]);

    // A tab that opens is cut loose from the page and sent on without a referrer.
    const followed: string[] = [];
    const tab = {
      opener: window as unknown,
      close: vi.fn(),
      document: {
        body: { append: vi.fn() },
        createElement: () => {
          const link = { href: '', referrerPolicy: '', click: () => {} };
          link.click = () => followed.push(`${link.href} ${link.referrerPolicy}`);
          return link;
        },
      },
    };
    open.mockReturnValue(tab);
    await expect(openUrl('https://d.test/', { fallback: 'new-tab-or-navigate' })).resolves.toBe(
      true,
    );
    expect(tab.opener).toBeNull();
    expect(followed).toEqual(['https://d.test/ no-referrer']);
    expect(assign.mock.calls).toHaveLength(1);

    // A tab that cannot be cut loose is closed and counts as refused.
    const stuck = {
      close: vi.fn(),
      set opener(_: unknown) {
        throw new Error('SecurityError');
      },
    };
    open.mockReturnValue(stuck);
    await openUrl('https://e.test/', { fallback: 'new-tab-or-navigate' });
    expect(stuck.close).toHaveBeenCalledTimes(1);
    expect(assign.mock.calls).toEqual([['https://c.test/'], ['https://e.test/']]);
  });

  it('opens a new window when asked to and the shell refuses the address', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => {
      throw new Error('refused');
    });
    const followed: string[] = [];
    const tab = {
      opener: {} as unknown,
      close: vi.fn(),
      document: {
        body: { append: vi.fn() },
        createElement: () => {
          const link = { href: '', referrerPolicy: '', click: () => {} };
          link.click = () => followed.push(link.href);
          return link;
        },
      },
    };
    const open = vi.fn(() => tab);
    Object.assign(window, { open });

    await expect(openUrl('https://refused.test/')).resolves.toBe(false);
    expect(open).not.toHaveBeenCalled();
    await expect(openUrl('https://refused.test/', { newWindowWhenRefused: true })).resolves.toBe(
      true,
    );
    expect(followed).toEqual(['https://refused.test/']);
    expect(tab.opener).toBeNull();
  });

  it('swallow refusals of the shell', async () => {
    shell = installFakeShell();
    expect(
      await Promise.all([
        openUrl('file:///etc/passwd'),
        pickFiles(),
        getCurrentDeepLinks(),
        isWindowFullscreen(),
        windowInnerSize(),
      ]),
    ).toEqual([false, [], null, false, undefined]);
  });
});

describe('shell facilities', () => {
  it('normalise picked paths, deep links and window answers', async () => {
    shell = installFakeShell();
    shell.answer('dialog.open', () => '/tmp/one.png');
    shell.answer('deep_link.get_current', () => ['orlune://oauth?code=1']);
    shell.answer('window.is_fullscreen', () => true);
    shell.answer('window.set_size', () => null);

    expect(await pickFiles()).toEqual(['/tmp/one.png']);
    expect(await getCurrentDeepLinks()).toEqual(['orlune://oauth?code=1']);
    expect(await isWindowFullscreen()).toBe(true);
    await setWindowSize({ width: 1100, height: 700 });

    const received: string[][] = [];
    const unlisten = await onDeepLinks((urls) => received.push(urls));
    shell.emit('deep-link://new-url', ['orlune://oauth?code=2']);
    unlisten();
    shell.emit('deep-link://new-url', ['orlune://oauth?code=3']);

    expect(received).toEqual([['orlune://oauth?code=2']]);
    expect(shell.calls.filter((call) => call.cmd !== 'deep_link.get_current')).toEqual([
      { cmd: 'dialog.open', args: { multiple: true, directory: false } },
      { cmd: 'window.is_fullscreen', args: {} },
      { cmd: 'window.set_size', args: { value: { width: 1100, height: 700 } } },
    ]);
  });
});
