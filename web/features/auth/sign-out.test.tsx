// @vitest-environment jsdom
// Signing out inside the shell: what reaches the system browser, and where the page goes when the
// sign-out itself fails or is aborted.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeIdentity, type FakeIdentity } from '@/lib/auth/testing/fake-identity';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';

vi.mock('@/lib/app-config', () => ({
  appConfig: {
    consoleApiOrigin: 'https://console.test',
    signIn: {
      // The fake identity service's issuer (the factory runs before any import).
      authority: 'https://id.test/auth/system/openid',
      clientId: 'orlune',
      redirectUri: 'http://localhost:8877/callback',
      scope: 'openid profile',
    },
    mediaHost: 'https://media.test',
    documentationHost: 'https://docs.test',
    fileHost: 'https://files.test',
  },
}));

// Full page loads are recorded instead of made.
const pageLoads = vi.hoisted(() => [] as string[]);
vi.mock('./navigation', async (original) => ({
  ...(await original<typeof import('./navigation')>()),
  loadFullPage: (path: string) => void pageLoads.push(path),
}));

const APP_STORE = 'orlune.app.json';
const TOKENS_KEY = 'orlune.auth.tokens';
const FAR = () => Math.floor(Date.now() / 1000) + 3600;

let identity: FakeIdentity;
let shell: FakeShell;

beforeEach(() => {
  // Every test is a fresh page with its own sign-in client.
  vi.resetModules();
  identity = installFakeIdentity();
  pageLoads.length = 0;
  sessionStorage.clear();
  shell = installFakeShell();
  shell.answer('opener.open_url', () => null);
});

afterEach(() => {
  cleanup();
  identity.restore();
  shell.remove();
  vi.useRealTimers();
});

function storeTokens(record: Record<string, unknown>) {
  shell.files.set(
    APP_STORE,
    new Map([[TOKENS_KEY, JSON.stringify({ accessToken: 'a', expiresAt: FAR(), ...record })]]),
  );
}

const openedUrls = () => shell.calls.filter((call) => call.cmd === 'opener.open_url');

describe('signing out inside the shell', () => {
  it('without an identity token opens no end-session page and asks the identity service nothing', async () => {
    storeTokens({});
    const { signOut } = await import('./sign-out');
    await signOut(new QueryClient());
    expect(openedUrls()).toEqual([]);
    expect(identity.discoveryRequests).toBe(0);
    expect(shell.files.get(APP_STORE)?.has(TOKENS_KEY)).toBe(false);
    expect(pageLoads).toEqual(['/login']);
  });
});

describe('a sign-out that fails or is aborted', () => {
  const withIdToken = { idToken: 'header.payload.' };

  it.each([
    {
      name: 'aborted before it starts',
      record: withIdToken,
      run: (signOut: SignOut, queryClient: QueryClient) =>
        signOut(queryClient, { signal: AbortSignal.abort() }),
      failure: { name: 'AbortError', message: 'Aborted' },
    },
    {
      name: 'aborted while the end-session page opens',
      record: withIdToken,
      run: (signOut: SignOut, queryClient: QueryClient) => {
        const controller = new AbortController();
        shell.answer('opener.open_url', () => void controller.abort());
        return signOut(queryClient, { signal: controller.signal });
      },
      failure: { name: 'AbortError', message: 'Aborted' },
    },
    {
      name: 'failing to delete the stored tokens',
      record: {},
      run: (signOut: SignOut, queryClient: QueryClient) => {
        shell.failNext('store.delete', 'store unavailable');
        return signOut(queryClient);
      },
      failure: { message: 'store unavailable' },
    },
  ])('still lands on the login page when $name', async ({ record, run, failure }) => {
    storeTokens(record);
    const { signOut } = await import('./sign-out');
    const queryClient = new QueryClient();
    const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
    await expect(run(signOut, queryClient)).rejects.toMatchObject(failure);
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ['ORLUNE_AUTH_SESSION'] });
    expect(pageLoads).toEqual(['/login']);
  });

  it('still lands on the login page from a button whose sign-out is aborted', async () => {
    storeTokens(withIdToken);
    const { useSignOut } = await import('./sign-out');
    function SignOutButton() {
      const signOut = useSignOut();
      return <button onClick={() => signOut.mutate(AbortSignal.abort())}>Выйти</button>;
    }
    render(
      <QueryClientProvider client={new QueryClient()}>
        <SignOutButton />
      </QueryClientProvider>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Выйти' }));
    await waitFor(() => expect(pageLoads).toEqual(['/login']));
    expect(openedUrls()).toEqual([]);
  });
});

type SignOut = typeof import('./sign-out').signOut;
