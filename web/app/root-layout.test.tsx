// @vitest-environment jsdom
import { render, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { initI18n } from './translations';

initI18n();

// Every test loads a fresh page: new module state, like a full page load.
async function loadPage() {
  const [{ RootLayout }, theme] = await Promise.all([
    import('./root-layout'),
    import('@/lib/theme'),
  ]);
  return { RootLayout, ...theme };
}

async function renderRoot() {
  const { RootLayout, useTheme, useTypographySettings } = await loadPage();
  function Probe() {
    const { preference, mode } = useTheme();
    const { textSize, bold } = useTypographySettings();
    return <p>{[preference, mode, textSize, String(bold)].join(' ')}</p>;
  }
  return render(
    <RootLayout>
      <Probe />
    </RootLayout>,
  );
}

function body() {
  return {
    theme: document.body.dataset.theme,
    background: document.body.style.backgroundColor,
    topBlur: document.body.style.getPropertyValue('--top-blur-bg'),
  };
}

let shell: FakeShell | undefined;

beforeEach(() => {
  vi.resetModules();
  localStorage.clear();
  performance.clearMarks();
});

afterEach(() => {
  shell?.remove();
  shell = undefined;
});

describe('start-up of a page in the shell', () => {
  it('renders the route at the first render and never loads the drawing engine', async () => {
    shell = installFakeShell();
    const view = await renderRoot();
    // No wait for the engine: the first render already holds the route, not the loading view.
    expect(view.container.querySelector('[data-loading-view]')).toBeNull();
    expect(view.container.textContent).toBe('light light Large false');

    await waitFor(() => expect(shell?.commands()).toContain('app_ready'));
    expect(document.querySelector('script[src*="canvaskit"]')).toBeNull();
    expect(window.CanvasKitInit).toBeUndefined();
  });

  it('paints light first, applies the stored appearance, then reports ready', async () => {
    shell = installFakeShell();
    shell.files.set(
      'orlune.app.json',
      new Map([
        ['@orlune/theme-preference', 'dark'],
        ['@orlune/text-size', 'xLarge'],
        ['@orlune/bold', 'true'],
        ['@orlune/spell-check', 'false'],
      ]),
    );
    let bodyAtReady: ReturnType<typeof body> | undefined;
    shell.answer('app_ready', () => {
      bodyAtReady = body();
      return null;
    });

    const view = await renderRoot();
    expect(body().theme).toBe('light');

    await waitFor(() => expect(shell?.commands()).toContain('app_ready'));
    expect(bodyAtReady).toEqual({
      theme: 'dark',
      background: 'rgb(30, 30, 30)',
      topBlur: 'rgba(44, 44, 46, 0.5)',
    });
    expect(view.container.textContent).toBe('dark dark xLarge true');
    expect(
      shell.calls.map(({ cmd, args }) => `${cmd} ${String(args.path ?? args.key ?? '')}`),
    ).toEqual([
      'store.load orlune.app.json',
      'store.get @orlune/theme-preference',
      'store.get @orlune/text-size',
      'store.get @orlune/bold',
      'store.get @orlune/tactile-feedback',
      'store.get @orlune/spell-check',
      'store.get @orlune/language',
      'app_ready ',
    ]);
    expect(
      performance
        .getEntriesByType('mark')
        .map((mark) => [mark.name, (mark as PerformanceMark).detail]),
    ).toEqual([
      ['orlune:first-render', { theme: 'light' }],
      ['orlune:app-ready', { theme: 'dark' }],
    ]);
  });

  it('reads the stored appearance while the bundle still renders, and applies it after the first render', async () => {
    shell = installFakeShell();
    shell.files.set('orlune.app.json', new Map([['@orlune/theme-preference', 'dark']]));
    const { prepareStartUp } = await import('./start-up');
    const reads = prepareStartUp();
    await Promise.all([reads.appearance, reads.appSettings, reads.language]);
    expect(shell.commands()).toEqual([
      'store.load',
      'store.get',
      'store.get',
      'store.get',
      'store.get',
      'store.get',
      'store.get',
    ]);

    const view = await renderRoot();
    await waitFor(() => expect(shell?.commands()).toContain('app_ready'));
    // The answers were there before the first render, which still painted the built-in light theme.
    expect(
      performance
        .getEntriesByType('mark')
        .map((mark) => [mark.name, (mark as PerformanceMark).detail]),
    ).toEqual([
      ['orlune:first-render', { theme: 'light' }],
      ['orlune:app-ready', { theme: 'dark' }],
    ]);
    expect(view.container.textContent).toBe('dark dark Large false');
    // Nothing is read twice.
    expect(shell.commands()).toHaveLength(8);
  });

  it('still reports ready when the store cannot be read', async () => {
    shell = installFakeShell();
    shell.answer('store.load', () => {
      throw new Error('store facility missing');
    });
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      await renderRoot();
      await waitFor(() => expect(shell?.commands()).toContain('app_ready'));
    } finally {
      vi.useRealTimers();
    }
    expect(body().theme).toBe('light');
  });
});

describe('start-up of a page in a plain browser', () => {
  it('leaves preferences in local storage when prepared outside the shell', async () => {
    localStorage.setItem('@orlune/text-size', 'Small');
    const { prepareStartUp } = await import('./start-up');
    prepareStartUp();
    const view = await renderRoot();
    await waitFor(() => expect(view.container.textContent).toBe('system light Small false'));
  });

  it('keeps preferences in local storage and never reports ready', async () => {
    localStorage.setItem('@orlune/theme-preference', 'dark');
    const view = await renderRoot();
    await waitFor(() => expect(view.container.textContent).toBe('dark dark Large false'));
    expect(body().theme).toBe('dark');
    expect(performance.getEntriesByName('orlune:app-ready')).toEqual([]);
  });

  it('writes changes of the appearance to storage', async () => {
    const { RootLayout, useTheme, useTypographySettings } = await loadPage();
    function Changer() {
      const { setPreference } = useTheme();
      const { setBold } = useTypographySettings();
      return (
        <button
          onClick={() => {
            setPreference('light');
            setBold(true);
          }}
        />
      );
    }
    const view = render(
      <RootLayout>
        <Changer />
      </RootLayout>,
    );
    await waitFor(() => expect(document.body.dataset.theme).toBe('light'));
    view.getByRole('button').click();
    await waitFor(() =>
      expect({ ...localStorage }).toEqual({
        '@orlune/theme-preference': 'light',
        '@orlune/text-size': 'Large',
        '@orlune/bold': 'true',
      }),
    );
  });
});

describe('waiting for a screen', () => {
  // A screen whose code never arrives, and one that is drawn at once.
  const pending = new Promise<never>(() => {});
  function Waiting(): never {
    throw pending;
  }

  it('keeps the loading view until a first screen drew, then shows the spinner', async () => {
    const { RootLayout } = await loadPage();
    const { FirstScreenMark } = await import('./first-screen');
    const page = (content: ReactNode) => <RootLayout>{content}</RootLayout>;
    const view = render(page(<Waiting />));
    expect(view.container.querySelector('[data-loading-view]')).not.toBeNull();
    expect(view.container.querySelector('[role="progressbar"]')).toBeNull();

    view.rerender(
      page(
        <>
          <p>screen</p>
          <FirstScreenMark />
        </>,
      ),
    );
    await waitFor(() => expect(view.container.textContent).toBe('screen'));
    view.rerender(page(<Waiting />));
    await waitFor(() =>
      expect(view.container.querySelector('[role="progressbar"]')).not.toBeNull(),
    );
    expect(view.container.querySelector('[data-loading-view]')).toBeNull();
  });
});
