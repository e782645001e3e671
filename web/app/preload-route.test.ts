// @vitest-environment jsdom
import { waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

// Which parts of the client a start has fetched, by module.
const fetched = vi.hoisted(() => new Set<string>());
function track(name: string) {
  return async (original: () => Promise<unknown>) => {
    fetched.add(name);
    return original();
  };
}
vi.mock('./layouts/gated-layout', (original) => track('gate')(original));
vi.mock('./layouts/main-layout', (original) => track('main frame')(original));
vi.mock('./layouts/auth-layout', (original) => track('auth layout')(original));
vi.mock('@/features/agents/catalogue-screen', (original) => track('catalogue')(original));
vi.mock('@/features/auth/login-screen', (original) => track('login')(original));
vi.mock('@/features/agents/catalogue-prefetch', (original) => track('catalogue data')(original));
vi.mock('@/features/sidebar/sidebar-prefetch', (original) => track('sidebar data')(original));

const TOKENS_KEY = '@orlune/auth-tokens';

async function startAt(pathname: string) {
  const { preloadRoute } = await import('./app-routes');
  preloadRoute(pathname);
}

beforeEach(() => {
  vi.resetModules();
  fetched.clear();
  localStorage.clear();
});

describe('the code a start fetches ahead', () => {
  it("fetches a new user's login page, not the signed-in frame", async () => {
    await startAt('/');
    await waitFor(() => expect(fetched).toContain('login'), { timeout: 10_000 });
    expect([...fetched].sort()).toEqual(['auth layout', 'gate', 'login']);
  }, 20_000);

  it('fetches the signed-in frame, the screen and what both show first when a sign-in is kept', async () => {
    localStorage.setItem(TOKENS_KEY, JSON.stringify({ accessToken: 'a', refreshToken: 'r' }));
    await startAt('/');
    await waitFor(() => expect(fetched).toContain('catalogue'), { timeout: 10_000 });
    await waitFor(() => expect(fetched).toContain('catalogue data'), { timeout: 10_000 });
    await waitFor(() => expect(fetched).toContain('sidebar data'), { timeout: 10_000 });
    expect([...fetched].sort()).toEqual([
      'catalogue',
      'catalogue data',
      'gate',
      'main frame',
      'sidebar data',
    ]);
  }, 20_000);

  it('fetches a sign-in page at once, with no look at the kept sign-in', async () => {
    localStorage.setItem(TOKENS_KEY, JSON.stringify({ accessToken: 'a' }));
    await startAt('/login');
    await waitFor(() => expect(fetched).toContain('login'), { timeout: 10_000 });
    expect([...fetched].sort()).toEqual(['auth layout', 'login']);
  }, 20_000);
});
