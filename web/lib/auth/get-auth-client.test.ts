import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { MemoryStorage } from './testing/fake-identity';

// getAuthClient keeps one client per page: each test loads the modules afresh, as a page load does.
let shell: FakeShell | undefined;

beforeEach(() => {
  vi.resetModules();
});

afterEach(() => {
  vi.doUnmock('./get-auth-client');
  shell?.remove();
  shell = undefined;
  vi.unstubAllGlobals();
});

const FAR = Math.floor(Date.now() / 1000) + 3600;

describe('the auth session of a new user', () => {
  it('is signed out without the sign-in library; a kept record loads it', async () => {
    shell = installFakeShell();
    let loaded = 0;
    vi.doMock('./get-auth-client', async (original) => {
      loaded += 1;
      return original();
    });
    const { readAuthSession } = await import('./auth-session');
    await expect(readAuthSession()).resolves.toEqual({
      isAuthenticated: false,
      profile: null,
      tokenData: null,
    });
    expect(loaded).toBe(0);

    shell.files.set(
      'orlune.app.json',
      new Map([['orlune.auth.tokens', JSON.stringify({ access_token: 'kept', expires_at: FAR })]]),
    );
    await expect(readAuthSession()).resolves.toMatchObject({ isAuthenticated: true });
    expect(loaded).toBe(1);
  });
});

describe('getAuthClient', () => {
  it('inside the shell reads the app store, once per page', async () => {
    shell = installFakeShell();
    shell.files.set(
      'orlune.app.json',
      new Map([
        ['orlune.auth.tokens', JSON.stringify({ access_token: 'stored', expires_at: FAR })],
      ]),
    );
    const { getAuthClient, readAuthSession } = await import('./index');
    const first = getAuthClient();
    expect(getAuthClient()).toBe(first);
    const client = await first;
    expect(client.getAccessToken()).toBe('stored');
    await expect(readAuthSession()).resolves.toEqual({
      isAuthenticated: true,
      profile: null,
      tokenData: { accessToken: 'stored', expiresAt: FAR },
    });
  });

  it('in a browser reads local storage', async () => {
    const local = new MemoryStorage();
    local.setItem('@orlune/auth-tokens', JSON.stringify({ accessToken: 'browser' }));
    vi.stubGlobal('window', {
      localStorage: local,
      sessionStorage: new MemoryStorage(),
      location: { origin: 'http://127.0.0.1:1420' },
    });
    const { getAuthClient, getFreshAccessToken } = await import('./index');
    expect((await getAuthClient()).isAuthenticated()).toBe(true);
    await expect(getFreshAccessToken()).resolves.toBe('browser');
  });

  it('signed out hands out no token', async () => {
    vi.stubGlobal('window', { sessionStorage: new MemoryStorage() });
    const { getFreshAccessToken, readAuthSession } = await import('./index');
    await expect(getFreshAccessToken()).resolves.toBeUndefined();
    await expect(readAuthSession()).resolves.toEqual({
      isAuthenticated: false,
      profile: null,
      tokenData: null,
    });
  });
});
