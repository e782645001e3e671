// @vitest-environment jsdom
import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { AUTH_SESSION_QUERY_KEY } from '@/lib/auth';
import { createQueryClient } from '@/lib/query/query-client';
import { ThemeProvider } from '@/lib/theme';
import { initI18n } from '../translations';
import { SidebarProfileEntry } from './sidebar-profile-entry';

initI18n();
afterEach(cleanup);

function Where() {
  const location = useLocation();
  return <output data-where="">{location.pathname}</output>;
}

function renderAt(path: string) {
  const queryClient = createQueryClient();
  queryClient.setQueryData([AUTH_SESSION_QUERY_KEY], {
    isAuthenticated: true,
    profile: { email: 'demo@orlune.test' },
    tokenData: null,
  });
  const view = render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={[path]}>
          <SidebarProfileEntry />
          <Where />
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
  const entry = view.container.querySelector<HTMLElement>('[data-profile-entry="sidebar-profile"]');
  const where = () => view.container.querySelector('[data-where]')?.textContent;
  return { entry: entry as HTMLElement, where };
}

describe('sidebar profile entry', () => {
  it.each([
    ['/settings', true],
    ['/settings/decoration', true],
    ['/', false],
    ['/chat?agentId=a1', false],
  ])('on %s is marked: %s', (path, selected) => {
    expect(renderAt(path).entry.dataset.selected === 'true').toBe(selected);
  });

  it('opens the settings', () => {
    const view = renderAt('/');
    act(() => fireEvent.click(view.entry));
    expect(view.where()).toBe('/settings');
  });
});
