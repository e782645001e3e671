// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, waitFor } from '@testing-library/react';
import { Suspense } from 'react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { initI18n } from './translations';
import { ThemeProvider } from '@/lib/theme';
import { AppRoutes } from './app-routes';

initI18n();

function renderRoute(path: string) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={queryClient}>
      <ThemeProvider preference="light" onPreferenceChange={() => {}}>
        <Suspense fallback={<p>loading</p>}>
          <MemoryRouter initialEntries={[path]}>
            <AppRoutes />
          </MemoryRouter>
        </Suspense>
      </ThemeProvider>
    </QueryClientProvider>,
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

describe('route table', () => {
  it.each([
    ['/', { inMainLayout: true, screen: 'catalog', text: 'Каталог агентов' }],
    ['/index.html', { inMainLayout: true, screen: 'catalog', text: 'Каталог агентов' }],
    ['/settings.html', { inMainLayout: true, screen: 'settings', text: 'Настройки' }],
    ['/login', { inMainLayout: false, screen: 'login', text: 'Вход по Velcor ID' }],
    ['/oauth-return', { inMainLayout: false, screen: 'oauth-return', text: '' }],
    // The agent is still being read: a spinner, no text yet.
    ['/chat?agentId=a1&chatId=c7', { inMainLayout: true, screen: 'chat', text: '' }],
    // No agent: the empty page.
    ['/local-chat', { inMainLayout: true, screen: 'chat', text: '' }],
    ['/settings', { inMainLayout: true, screen: 'settings', text: 'Настройки' }],
    [
      '/settings/decoration',
      { inMainLayout: true, screen: 'settings-decoration', text: 'Оформление' },
    ],
    [
      '/settings/notifications',
      { inMainLayout: true, screen: null, text: 'SettingsNotificationPage' },
    ],
  ])('%s', async (path, expected) => {
    const { container } = renderRoute(path);
    // A screen's code arrives on first use; the chat screen's is the largest.
    await waitFor(() => expect(container.textContent).not.toBe('loading'), { timeout: 10_000 });
    expect(shown(container)).toEqual({ notFound: false, ...expected });
  });

  it.each([
    ['/settings/integrations', true],
    ['/settings/integrations/mcp', true],
    ['/settings/report-problem', false],
    ['/no/such/page', false],
    ['/404', false],
  ])('%s shows the not-found view (inside the main layout: %s)', async (path, inMainLayout) => {
    const { container } = renderRoute(path);
    await waitFor(() => expect(shown(container).notFound).toBe(true));
    expect(shown(container).inMainLayout).toBe(inMainLayout);
    expect(document.title).toBe('404: This page could not be found.');
  });
});
