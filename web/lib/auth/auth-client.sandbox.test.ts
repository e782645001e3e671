// The sign-in client against the sandbox's real identity service: discovery, the authorization
// request, the code exchange with PKCE, refresh with rotation, a rejected refresh token and the
// end-session address.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { AuthClient } from './auth-client';
import { InMemorySignInStateStore, type TokenPersistence } from './storage';
import { MemoryStorage } from './testing/fake-identity';
import { browse, startSandbox, type Sandbox } from './testing/sandbox';
import { parseTokenRecord, type TokenRecord } from './token-record';

const REDIRECT_URI = 'http://localhost:8877/callback';

let sandbox: Sandbox;

beforeAll(async () => {
  sandbox = await startSandbox();
  vi.stubGlobal('fetch', sandbox.fetch);
}, 60_000);

afterAll(async () => {
  vi.unstubAllGlobals();
  await sandbox?.stop();
});

function client(stored: TokenRecord | null = null) {
  let text = stored ? JSON.stringify(stored) : null;
  const tokenPersistence: TokenPersistence = {
    load: async () => parseTokenRecord(text),
    save: async (record) => void (text = record ? JSON.stringify(record) : null),
  };
  const opened: string[] = [];
  const auth = new AuthClient(
    {
      authority: `${sandbox.origin}/auth/system/openid`,
      clientId: 'orlune',
      redirectUri: REDIRECT_URI,
      scope: 'openid profile',
    },
    {
      tokenPersistence,
      signInStateStorage: new InMemorySignInStateStore(),
      openExternalUrl: async (url) => void opened.push(url),
      redirectUri: REDIRECT_URI,
      sessionStorage: new MemoryStorage(),
    },
  );
  return { auth, opened, stored: () => parseTokenRecord(text) };
}

describe('against the sandbox identity service', () => {
  it('signs in, refreshes, is refused a rotated refresh token and signs out', async () => {
    const first = client();
    const { authorizationUrl } = await first.auth.prepareLogin();
    const returned = await browse(sandbox, authorizationUrl, REDIRECT_URI);
    const signedIn = await first.auth.completeLogin(returned);
    expect(signedIn).toMatchObject({
      tokenType: 'Bearer',
      scope: expect.stringContaining('openid') as unknown,
      profile: { sub: expect.any(String) as unknown, name: 'Dana Demo' },
    });
    expect(signedIn.refreshToken).toBeTruthy();
    expect(signedIn.expiresAt).toBeGreaterThan(Date.now() / 1000);
    expect(first.stored()).toEqual(signedIn);

    // The token opens the console API.
    const home = await sandbox.fetch(`${sandbox.origin}/u-api/bff-console/v1/me/home-page`, {
      headers: { authorization: `Bearer ${signedIn.accessToken}` },
    });
    expect(home.status).toBe(200);

    const refreshed = await first.auth.refreshTokens();
    expect(refreshed.accessToken).not.toBe(signedIn.accessToken);
    expect(refreshed.refreshToken).not.toBe(signedIn.refreshToken);
    expect(refreshed.profile?.sub).toBe(signedIn.profile?.sub);

    // Another page still holding the rotated token is refused and signed out.
    const stale = client(signedIn);
    await stale.auth.initialize();
    expect([stale.auth.isAuthenticated(), stale.stored()]).toEqual([false, null]);

    await first.auth.logout();
    const endSession = new URL(first.opened[0] ?? '');
    expect(endSession.origin).toBe(sandbox.origin);
    expect(endSession.searchParams.get('id_token_hint')).toBe(refreshed.idToken);
    expect(endSession.searchParams.get('post_logout_redirect_uri')).toBe(REDIRECT_URI);
    expect(first.stored()).toBeNull();
  }, 60_000);
});
