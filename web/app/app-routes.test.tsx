// @vitest-environment jsdom
import { render, waitFor } from '@testing-library/react';
import { Suspense } from 'react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { initI18n } from './translations';
import { QueryClientProvider } from '@tanstack/react-query';
import { SettingsLayoutProvider } from '@/features/settings';
import { SidebarLayoutProvider } from '@/features/sidebar';
import { createQueryClient } from '@/lib/query/query-client';
import { ThemeProvider, TypographySettingsProvider } from '@/lib/theme';
import { AppRoutes } from './app-routes';

initI18n();

function renderRoute(path: string) {
  return render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <TypographySettingsProvider textSize="Large" bold={false} onSettingsChange={() => {}}>
        <Suspense fallback={<p>loading</p>}>
          <QueryClientProvider client={createQueryClient()}>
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
    </ThemeProvider>,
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
    ['/login', { inMainLayout: false, screen: 'login', text: 'Вход по Velcor ID' }],
    ['/oauth-return', { inMainLayout: false, screen: 'oauth-return', text: '' }],
    [
      '/chat?agentId=a1&chatId=c7',
      { inMainLayout: true, screen: 'chat', text: expect.stringContaining('Новый чат') },
    ],
    [
      '/local-chat',
      { inMainLayout: true, screen: 'chat', text: expect.stringContaining('Новый чат') },
    ],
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
        screen: null,
        text: expect.stringContaining('SettingsNotificationPage'),
      },
    ],
  ])('%s', async (path, expected) => {
    const { container } = renderRoute(path);
    // The first route of a layout loads its code; on a busy machine that takes a while.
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
