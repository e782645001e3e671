// @vitest-environment jsdom
import {
  QueryClient,
  QueryClientProvider,
  type DefaultError,
  type DefaultedQueryObserverOptions,
  type QueryKey,
  type QueryObserverOptions,
} from '@tanstack/react-query';
import { render, waitFor } from '@testing-library/react';
import { Suspense } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeAll, describe, expect, it } from 'vitest';
import { LanguageProvider } from '@/lib/i18n';
import { initI18n } from './translations';
import { SettingsLayoutProvider } from '@/features/settings';
import { SidebarLayoutProvider } from '@/components/sidebar-layout';
import { AUTH_SESSION_QUERY_KEY } from '@/lib/auth';
import { ThemeProvider, TypographySettingsProvider } from '@/lib/theme';
import { AppRoutes } from './app-routes';

initI18n();

/**
 * Screens that read the console API render without asking it here, even where a screen turns its
 * query on itself (a request would outlive the test and fail against nothing); the sign-in state
 * is read.
 */
class SignInStateOnlyClient extends QueryClient {
  override defaultQueryOptions<
    TQueryFnData = unknown,
    TError = DefaultError,
    TData = TQueryFnData,
    TQueryData = TQueryFnData,
    TQueryKey extends QueryKey = QueryKey,
    TPageParam = never,
  >(
    options:
      | QueryObserverOptions<TQueryFnData, TError, TData, TQueryData, TQueryKey, TPageParam>
      | DefaultedQueryObserverOptions<TQueryFnData, TError, TData, TQueryData, TQueryKey>,
  ): DefaultedQueryObserverOptions<TQueryFnData, TError, TData, TQueryData, TQueryKey> {
    const defaulted = super.defaultQueryOptions(options);
    return defaulted.queryKey[0] === AUTH_SESSION_QUERY_KEY
      ? defaulted
      : { ...defaulted, enabled: false };
  }
}

function renderRoute(path: string) {
  const queryClient = new SignInStateOnlyClient();
  return render(
    <LanguageProvider preference="ru" onPreferenceChange={() => {}}>
      <ThemeProvider preference="light" onPreferenceChange={() => {}}>
        <TypographySettingsProvider textSize="Large" bold={false} onSettingsChange={() => {}}>
          <Suspense fallback={<p>loading</p>}>
            <QueryClientProvider client={queryClient}>
              <SidebarLayoutProvider>
                <SettingsLayoutProvider>
                  <MemoryRouter initialEntries={[path]}>
                    <AppRoutes />
                  </MemoryRouter>
                </SettingsLayoutProvider>
              </SidebarLayoutProvider>
            </QueryClientProvider>
          </Suspense>
        </TypographySettingsProvider>
      </ThemeProvider>
    </LanguageProvider>,
  );
}

/** What a route shows: the layout around it, the screen, and its text. */
function shown(container: HTMLElement) {
  const screen = container.querySelector<HTMLElement>('[data-screen]');
  return {
    inMainLayout: container.querySelector('[data-layout="main"]') !== null,
    screen: screen?.dataset.screen ?? null,
    notFound: container.querySelector('.orlune-not-found') !== null,
    text: container.textContent,
  };
}

// Signed out first: the sign-in screens show themselves; the gate keeps the others.
describe('route table, signed out', () => {
  it('shows the login page', async () => {
    const { container } = renderRoute('/login');
    // The first route loads the screen's code, which takes a while in a cold test run.
    await waitFor(() => expect(shown(container).screen).toBe('login'), { timeout: 10_000 });
    expect(shown(container)).toMatchObject({ inMainLayout: false, notFound: false });
    expect(container.textContent).toContain('Вход по Velcor ID');
  }, 20_000);

  it('shows the return page, failing without a returned code', async () => {
    const { container } = renderRoute('/oauth-return');
    await waitFor(() => expect(container.querySelector('[data-state="error"]')).not.toBeNull());
    expect(shown(container)).toMatchObject({ inMainLayout: false, screen: 'oauth-return' });
  });

  it('keeps a main-layout route behind the loading view, then moves to the login page', async () => {
    const { container } = renderRoute('/settings');
    // The gate shows the loading view once the frame's code is in, while it reads the sign-in.
    await waitFor(() => expect(container.querySelector('[data-loading-view]')).not.toBeNull(), {
      timeout: 10_000,
    });
    expect(shown(container).inMainLayout).toBe(false);
    await waitFor(() => expect(shown(container).screen).toBe('login'), { timeout: 10_000 });
    expect(shown(container).inMainLayout).toBe(false);
  }, 20_000);
});

describe('route table, signed in', () => {
  beforeAll(() => {
    const far = Math.floor(Date.now() / 1000) + 3600;
    localStorage.setItem(
      '@orlune/auth-tokens',
      JSON.stringify({ accessToken: 'a', expiresAt: far }),
    );
  });

  it.each([
    [
      '/',
      { inMainLayout: true, screen: 'catalog', text: expect.stringContaining('Каталог агентов') },
    ],
    [
      '/index.html',
      { inMainLayout: true, screen: 'catalog', text: expect.stringContaining('Каталог агентов') },
    ],
    [
      '/settings.html',
      { inMainLayout: true, screen: 'settings', text: expect.stringContaining('Настройки') },
    ],
    // The chat screen waits for its agent (not read here) with a spinner and no text of its own.
    [
      '/chat?agentId=a1&chatId=c7',
      { inMainLayout: true, screen: 'chat', text: expect.any(String) },
    ],
    ['/local-chat', { inMainLayout: true, screen: 'chat', text: expect.any(String) }],
    [
      '/settings',
      { inMainLayout: true, screen: 'settings', text: expect.stringContaining('Настройки') },
    ],
    [
      '/settings/decoration',
      {
        inMainLayout: true,
        screen: 'settings-decoration',
        text: expect.stringContaining('Оформление'),
      },
    ],
    [
      '/settings/notifications',
      {
        inMainLayout: true,
        screen: 'settings-notifications',
        text: expect.stringContaining('Системные оповещения'),
      },
    ],
  ])('%s', async (path, expected) => {
    const { container } = renderRoute(path);
    // The first route of a layout loads its code; on a busy machine that takes a while.
    await waitFor(() => expect(container.textContent).not.toBe('loading'), { timeout: 10_000 });
    await waitFor(() => expect(shown(container)).toEqual({ notFound: false, ...expected }), {
      timeout: 10_000,
    });
  });

  it.each([
    ['/settings/integrations', true],
    ['/settings/integrations/mcp', true],
    ['/settings/report-problem', false],
    ['/no/such/page', false],
    ['/404', false],
  ])('%s shows the not-found view (inside the main layout: %s)', async (path, inMainLayout) => {
    const { container } = renderRoute(path);
    // Inside the main layout the view appears once the auth gate has opened.
    await waitFor(() => expect(shown(container)).toMatchObject({ notFound: true, inMainLayout }));
    expect(document.title).toBe('404: Такой страницы нет.');
  });
});
