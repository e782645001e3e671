// The start page as the tests of the agents area render it: themed, routed, in the sidebar's frame.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { SidebarLayoutProvider } from '@/components/sidebar-layout';
import { ThemeProvider } from '@/lib/theme';
import { CatalogueScreen } from '../catalogue-screen';

/** Renders the start page on `queryClient` (a fresh one that doesn't retry, when none is given). */
export function renderCatalogue(
  queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } }),
) {
  return render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter>
          <SidebarLayoutProvider insideShell={false}>
            <CatalogueScreen />
          </SidebarLayoutProvider>
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
}
