import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AuthClient, OPENING_REFRESH_MARKER, type AuthDependencies } from './auth-client';
import { freshAccessToken } from './get-auth-client';
import { exchangeReturnedCode } from './returned-code';
import { InMemorySignInStateStore, type TokenPersistence } from './storage';
import {
  ID_CLAIMS,
  ISSUER,
  MemoryStorage,
  idToken,
  installFakeIdentity,
  json,
  tokens,
  type FakeIdentity,
} from './testing/fake-identity';
import { parseTokenRecord, type TokenRecord } from './token-record';

const REDIRECT_URI = 'http://localhost:8877/callback';
const CONFIG = { authority: ISSUER, clientId: 'orlune', redirectUri: REDIRECT_URI, scope: '' };
const NOW_S = 1_800_000_000;

let identity: FakeIdentity;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(NOW_S * 1000);
  identity = installFakeIdentity();
});

afterEach(() => {
  identity.restore();
  vi.useRealTimers();
});

interface Harness {
  client: AuthClient;
  stored: () => TokenRecord | null;
  session: MemoryStorage;
  opened: string[];
  pending: InMemorySignInStateStore;
}

function harness(
  stored: TokenRecord | null,
  { session = new MemoryStorage(), shell = false } = {},
): Harness {
  let text: string | null = stored ? JSON.stringify(stored) : null;
  const tokenPersistence: TokenPersistence = {
    load: async () => parseTokenRecord(text),
    save: async (record) => void (text = record ? JSON.stringify(record) : null),
  };
  const opened: string[] = [];
  const pending = new InMemorySignInStateStore();
  const deps: AuthDependencies = {
    tokenPersistence,
    signInStateStorage: pending,
    redirectUri: REDIRECT_URI,
    sessionStorage: session,
    ...(shell ? { openExternalUrl: async (url: string) => void opened.push(url) } : {}),
  };
  return {
    client: new AuthClient(CONFIG, deps),
    stored: () => parseTokenRecord(text),
    session,
    opened,
    pending,
  };
}

const signedIn = (expiresIn: number): TokenRecord => ({
  accessToken: 'access-old',
  refreshToken: 'refresh-old',
  idToken: idToken(ID_CLAIMS),
  expiresAt: NOW_S + expiresIn,
  tokenType: 'Bearer',
  scope: 'openid profile',
  profile: { sub: 'user-1' },
});

describe('tolerant loading of the stored record', () => {
  it.each([
    [
      'camel case',
      { accessToken: 'a', refreshToken: 'r', expiresAt: 5 },
      { accessToken: 'a', refreshToken: 'r', expiresAt: 5 },
    ],
    [
      'snake case',
      { access_token: 'a', refresh_token: 'r', id_token: 'i', expires_at: 7, token_type: 'Bearer' },
      { accessToken: 'a', refreshToken: 'r', idToken: 'i', expiresAt: 7, tokenType: 'Bearer' },
    ],
    ['only a refresh token', { refreshToken: 'r' }, { accessToken: '', refreshToken: 'r' }],
    [
      'expiry as a digit string',
      { accessToken: 'a', expires_at: '1800000090' },
      { accessToken: 'a', expiresAt: 1_800_000_090 },
    ],
    [
      'expiry as a non-numeric string',
      { accessToken: 'a', expiresAt: 'soon' },
      { accessToken: 'a' },
    ],
    ['expiry as an empty string', { accessToken: 'a', expiresAt: '' }, { accessToken: 'a' }],
    ['expiry of another type', { accessToken: 'a', expiresAt: true }, { accessToken: 'a' }],
    [
      'text fields of another type',
      { accessToken: 'a', refreshToken: 5, idToken: {}, scope: 1, tokenType: [] },
      { accessToken: 'a' },
    ],
    [
      'profile kept as an object',
      { accessToken: 'a', profile: { sub: 's' } },
      { accessToken: 'a', profile: { sub: 's' } },
    ],
    ['no token at all', { idToken: 'i', expiresAt: 5 }, null],
    ['empty tokens', { accessToken: '', refreshToken: '' }, null],
    ['a list', [{ accessToken: 'a' }], null],
    ['a string', 'token', null],
  ])('%s', (_name, stored, expected) => {
    expect(parseTokenRecord(JSON.stringify(stored))).toEqual(expected);
  });

  it.each([['{not json'], [''], ['null']])('unreadable text %j counts as no record', (text) => {
    expect(parseTokenRecord(text)).toBeNull();
  });

  it('drops an expiry that is NaN', () => {
    expect(parseTokenRecord('{"accessToken":"a","expiresAt":"NaN"}')).toEqual({ accessToken: 'a' });
  });
});

describe('refreshing', () => {
  it('joins two callers asking at the same moment into one token request', async () => {
    const { client } = harness(signedIn(3600));
    await client.initialize();
    expect(identity.tokenRequests).toHaveLength(1); // the opening refresh
    const [first, second] = await Promise.all([client.refreshTokens(), client.refreshTokens()]);
    expect(identity.tokenRequests).toHaveLength(2);
    expect(first).toEqual(second);
    const form = Object.fromEntries(identity.tokenRequests[1]?.form ?? []);
    expect(form.grant_type).toBe('refresh_token');
  });

  it('sends the refresh form without a scope and merges the answer over the old record', async () => {
    const { client, stored } = harness(signedIn(3600), { session: markedSession() });
    await client.initialize();
    identity.answerTokens(() =>
      json({ access_token: 'access-new', expires_in: 600, token_type: 'Bearer' }),
    );
    const record = await client.refreshTokens();
    expect(Object.fromEntries(identity.tokenRequests[0]?.form ?? [])).toEqual({
      grant_type: 'refresh_token',
      refresh_token: 'refresh-old',
      client_id: 'orlune',
    });
    expect(record).toEqual({
      ...signedIn(3600),
      accessToken: 'access-new',
      expiresAt: NOW_S + 600,
    });
    expect(stored()).toEqual(record);
  });

  it('signs out without a retry when the refresh token is rejected', async () => {
    const { client, stored } = harness(signedIn(3600), { session: markedSession() });
    await client.initialize();
    identity.answerTokens(() =>
      json({ error: 'invalid_grant', error_description: 'grant revoked' }, 400),
    );
    await expect(client.refreshTokens()).rejects.toThrow('grant revoked');
    expect([client.isAuthenticated(), client.getTokenData(), stored()]).toEqual([
      false,
      null,
      null,
    ]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('passes the rejection on and signs out even when the stored record cannot be deleted', async () => {
    let record: string | null = JSON.stringify(signedIn(3600));
    const client = new AuthClient(CONFIG, {
      tokenPersistence: {
        load: async () => parseTokenRecord(record),
        save: async (next) => {
          if (!next) throw new Error('store unavailable');
          record = JSON.stringify(next);
        },
      },
      signInStateStorage: new InMemorySignInStateStore(),
      redirectUri: REDIRECT_URI,
      sessionStorage: markedSession(),
    });
    await client.initialize();
    identity.answerTokens(() => json({ error: 'invalid_token' }, 401));
    await expect(client.refreshTokens()).rejects.toMatchObject({ error: 'invalid_token' });
    expect(client.isAuthenticated()).toBe(false);
  });

  it('retries a refresh that fails with a network error every 15 s until it succeeds', async () => {
    const { client } = harness(signedIn(3600), { session: markedSession() });
    await client.initialize();
    identity.answerTokens(() => Promise.reject(new TypeError('Failed to fetch')));
    await expect(client.refreshTokens()).rejects.toThrow('Failed to fetch');
    await vi.advanceTimersByTimeAsync(14_999);
    expect(identity.tokenRequests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(identity.tokenRequests).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(identity.tokenRequests).toHaveLength(3);
    identity.answerTokens(() => tokens(3600));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(identity.tokenRequests).toHaveLength(4);
    expect(client.getAccessToken()).toMatch(/^access-/);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(identity.tokenRequests).toHaveLength(4);
  });

  it('fails at once without a refresh token', async () => {
    const { client } = harness({ accessToken: 'a', expiresAt: NOW_S + 3600 });
    await client.initialize();
    await expect(client.refreshTokens()).rejects.toThrow('No refresh token. Please sign in again.');
    expect(identity.tokenRequests).toHaveLength(0);
  });

  it('waits for a token that lasts longer than a timer can wait', async () => {
    const days = 40;
    const { client } = harness(signedIn(days * 86_400), { session: markedSession() });
    await client.initialize();
    await vi.advanceTimersByTimeAsync(30 * 86_400_000);
    expect(identity.tokenRequests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync((days - 30) * 86_400_000 - 60_000);
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('refreshes 60 s before expiry', async () => {
    const { client } = harness(signedIn(600), { session: markedSession() });
    await client.initialize();
    expect(identity.tokenRequests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(539_000);
    expect(identity.tokenRequests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(identity.tokenRequests).toHaveLength(1);
  });
});

describe('a refresh the token endpoint rejects', () => {
  it.each(['invalid_grant', 'invalid_token', 'invalid_client', 'unauthorized_client'])(
    'with %s signs the user out, and neither a retry nor ensureValidAccessToken asks again',
    async (code) => {
      const { client, stored } = harness(signedIn(3600), { session: markedSession() });
      await client.initialize();
      identity.answerTokens(() => json({ error: code }, 400));
      await expect(client.refreshTokens()).rejects.toMatchObject({ error: code });
      expect([client.isAuthenticated(), client.getTokenData(), stored()]).toEqual([
        false,
        null,
        null,
      ]);
      await expect(client.ensureValidAccessToken()).resolves.toBe(false);
      await vi.advanceTimersByTimeAsync(60_000);
      expect(identity.tokenRequests).toHaveLength(1);
    },
  );
});

function markedSession(): MemoryStorage {
  const session = new MemoryStorage();
  session.setItem(OPENING_REFRESH_MARKER, '1');
  return session;
}

describe('a token that expires in 90 seconds', () => {
  it('is valid, not expiring by the 60 s default, and refreshed by ensureValidAccessToken', async () => {
    const { client } = harness(signedIn(90), { session: markedSession() });
    await client.initialize();
    expect(identity.tokenRequests).toHaveLength(0);
    expect(client.isAuthenticated()).toBe(true);
    expect(client.isTokenExpiringSoon()).toBe(false);
    const ensured = client.ensureValidAccessToken();
    await vi.advanceTimersByTimeAsync(0);
    await expect(ensured).resolves.toBe(true);
    expect(identity.tokenRequests).toHaveLength(1);
    expect(client.getAccessToken()).not.toBe('access-old');
  });

  it('is refreshed by the access-token provider before it is handed out', async () => {
    const { client } = harness(signedIn(90), { session: markedSession() });
    await client.initialize();
    const token = await freshAccessToken(client);
    expect(identity.tokenRequests).toHaveLength(1);
    expect(token).toBe(client.getAccessToken());
    expect(token).not.toBe('access-old');
    // More than 120 s left: handed out as it is.
    await expect(freshAccessToken(client)).resolves.toBe(token);
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('is handed out as it is when the refresh by the provider fails', async () => {
    const { client } = harness(signedIn(90), { session: markedSession() });
    await client.initialize();
    identity.answerTokens(() => json({ error: 'server_error' }, 500));
    await expect(freshAccessToken(client)).resolves.toBe('access-old');
  });

  it('is retried after 500 and 2000 ms when refreshing keeps failing, then judged', async () => {
    const { client } = harness(
      { ...signedIn(90), expiresAt: NOW_S - 1 },
      { session: markedSession() },
    );
    identity.answerTokens(() => json({ error: 'temporarily_unavailable' }, 503));
    await client.initialize();
    const requestsAfterStart = identity.tokenRequests.length;
    const result = client.ensureValidAccessToken();
    await vi.advanceTimersByTimeAsync(0);
    expect(identity.tokenRequests.length - requestsAfterStart).toBe(1);
    await vi.advanceTimersByTimeAsync(500);
    expect(identity.tokenRequests.length - requestsAfterStart).toBe(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(identity.tokenRequests.length - requestsAfterStart).toBe(3);
    await expect(result).resolves.toBe(false);
  });
});

describe('the opening refresh', () => {
  it('refreshes a still-valid token once per window', async () => {
    const session = new MemoryStorage();
    const first = harness(signedIn(3600), { session });
    await first.client.initialize();
    expect(identity.tokenRequests).toHaveLength(1);
    expect(session.getItem(OPENING_REFRESH_MARKER)).toBe('1');

    // A later page load in the same window reads the refreshed record and leaves it alone.
    const later = harness(first.stored(), { session });
    await later.client.initialize();
    expect(identity.tokenRequests).toHaveLength(1);

    // A new window refreshes again.
    const other = harness(first.stored());
    await other.client.initialize();
    expect(identity.tokenRequests).toHaveLength(2);
  });

  it('leaves the marker unset when the refresh fails, so the next initialize tries again', async () => {
    const { client, session } = harness(signedIn(3600));
    identity.answerTokens(() => json({ error: 'server_error' }, 500));
    await expect(client.initialize()).resolves.toMatchObject({ accessToken: 'access-old' });
    expect(session.getItem(OPENING_REFRESH_MARKER)).toBeNull();
    identity.answerTokens(() => tokens(3600));
    await client.initialize();
    expect(session.getItem(OPENING_REFRESH_MARKER)).toBe('1');
  });

  it('refreshes a token without expiry on every initialize', async () => {
    const withoutExpiry = signedIn(0);
    delete withoutExpiry.expiresAt;
    const { client } = harness(withoutExpiry, { session: markedSession() });
    identity.answerTokens(() => json({ access_token: 'forever', token_type: 'Bearer' }));
    await client.initialize();
    await client.initialize();
    expect(identity.tokenRequests).toHaveLength(2);
    expect(client.isAuthenticated()).toBe(true);
  });

  it('clears a record that holds neither a valid access token nor a refresh token', async () => {
    const { client, stored } = harness({ accessToken: 'old', expiresAt: NOW_S - 5 });
    await expect(client.initialize()).resolves.toBeNull();
    expect(stored()).toBeNull();
  });

  it('keeps the tokens of a refresh that lands while another initialize reads the store', async () => {
    let text: string | null = JSON.stringify(signedIn(3600));
    let held: Promise<void> = Promise.resolve();
    const client = new AuthClient(CONFIG, {
      tokenPersistence: {
        load: async () => {
          const read = text;
          await held;
          return parseTokenRecord(read);
        },
        save: async (record) => void (text = record ? JSON.stringify(record) : null),
      },
      signInStateStorage: new InMemorySignInStateStore(),
      redirectUri: REDIRECT_URI,
      sessionStorage: new MemoryStorage(),
    });
    // The stored tokens are in the page; a refresh (a screen's request near expiry) lands while
    // the next initialize is still reading the record it replaces from the store.
    await client.restoreStoredTokens();
    let release = () => {};
    held = new Promise((resolve) => (release = resolve));
    const reading = client.initialize();
    const refreshed = await client.refreshTokens();
    release();
    await reading;
    // The opening refresh that follows sends the refresh token of the one that landed.
    expect(identity.tokenRequests.map(({ form }) => form.get('refresh_token'))).toEqual([
      'refresh-old',
      refreshed.refreshToken,
    ]);
    expect(client.getTokenData()?.refreshToken).toBe(parseTokenRecord(text)?.refreshToken);
  });
});

describe('restoring the stored tokens without a refresh', () => {
  const withoutExpiry = () => {
    const record = signedIn(0);
    delete record.expiresAt;
    return record;
  };
  it.each([
    ['an access token good for an hour', () => signedIn(3600), true],
    ['one within the hand-out margin', () => signedIn(100), false],
    ['an expired one', () => signedIn(-5), false],
    ['one without expiry', withoutExpiry, false],
    ['only a refresh token', () => ({ accessToken: '', refreshToken: 'r' }), false],
    ['no record', () => null, false],
  ])('with %s answers %s and asks the identity service nothing', async (_name, record, usable) => {
    const { client } = harness(record());
    await expect(client.restoreStoredTokens()).resolves.toBe(usable);
    expect(identity.tokenRequests).toHaveLength(0);
    expect(identity.discoveryRequests).toBe(0);
    expect(client.getTokenData()?.accessToken).toBe(record()?.accessToken);
  });

  it('answers false for a store that cannot be read', async () => {
    const client = new AuthClient(CONFIG, {
      tokenPersistence: {
        load: () => Promise.reject(new Error('store gone')),
        save: async () => {},
      },
      signInStateStorage: new InMemorySignInStateStore(),
      redirectUri: REDIRECT_URI,
      sessionStorage: new MemoryStorage(),
    });
    await expect(client.restoreStoredTokens()).resolves.toBe(false);
  });
});

describe('signing in', () => {
  async function signIn(h: Harness) {
    const { authorizationUrl } = await h.client.prepareLogin();
    const request = new URL(authorizationUrl);
    const state = request.searchParams.get('state') ?? '';
    return { request, state, returned: `${REDIRECT_URI}?code=the-code&state=${state}` };
  }

  it('builds the authorization request from a clean slate', async () => {
    const h = harness(signedIn(3600), { session: markedSession() });
    await h.client.initialize();
    await h.pending.set('stale', '{}');
    const { request, state } = await signIn(h);
    expect([...request.searchParams.keys()].sort()).toEqual(
      [
        'client_id',
        'code_challenge',
        'code_challenge_method',
        'redirect_uri',
        'response_type',
        'scope',
        'state',
      ].sort(),
    );
    expect(Object.fromEntries(request.searchParams)).toMatchObject({
      client_id: 'orlune',
      redirect_uri: REDIRECT_URI,
      response_type: 'code',
      scope: 'openid profile',
      code_challenge_method: 'S256',
    });
    expect(h.stored()).toBeNull();
    expect(h.client.getTokenData()).toBeNull();
    expect(await h.pending.getAllKeys()).toEqual([state]);
  });

  it('exchanges the code, keeps the profile without protocol claims and drops the pending request', async () => {
    const h = harness(null);
    const { returned, state } = await signIn(h);
    const pending = JSON.parse((await h.pending.get(state)) ?? '{}') as Record<string, unknown>;
    const record = await h.client.completeLogin(returned);
    expect(Object.fromEntries(identity.tokenRequests[0]?.form ?? [])).toEqual({
      grant_type: 'authorization_code',
      redirect_uri: REDIRECT_URI,
      code: 'the-code',
      code_verifier: pending.code_verifier,
      client_id: 'orlune',
    });
    expect(record.profile).toEqual({
      iss: ISSUER,
      sub: 'user-1',
      aud: 'orlune',
      iat: 1,
      exp: 4_000_000_000,
      name: 'Dana Demo',
    });
    expect(record).toMatchObject({ tokenType: 'Bearer', expiresAt: NOW_S + 3600 });
    expect(h.stored()).toEqual(record);
    expect(await h.pending.getAllKeys()).toEqual([]);
  });

  it('accepts a path with its query, resolved against the redirect URI', async () => {
    const h = harness(null);
    const { state } = await signIn(h);
    await h.client.completeLogin(`/callback?code=c&state=${state}`);
    expect(h.client.isAuthenticated()).toBe(true);
  });

  it.each([
    [
      'an error with a description',
      '?error=access_denied&error_description=User%20said%20no',
      'OAuth error: User said no',
    ],
    ['an error code alone', '?error=access_denied', 'OAuth error: access_denied'],
    ['no state', '?code=c', 'No state in response'],
    ['an unknown state', '?code=c&state=other', 'No matching state found in storage'],
  ])('fails for %s', async (_name, query, message) => {
    const h = harness(null);
    await signIn(h);
    await expect(h.client.completeLogin(`${REDIRECT_URI}${query}`)).rejects.toThrow(message);
    expect(h.stored()).toBeNull();
  });

  it.each([
    [
      'the token endpoint error description',
      json({ error: 'invalid_grant', error_description: 'code expired' }, 400),
      'code expired',
    ],
    ['the token endpoint error code', json({ error: 'invalid_grant' }, 400), 'invalid_grant'],
    [
      'an identity token without subject',
      tokens(3600, { id_token: idToken({ iss: ISSUER, aud: 'orlune', iat: 1, exp: 4e9 }) }),
      'ID Token is missing a subject claim',
    ],
  ])('reports %s', async (_name, answer, message) => {
    const h = harness(null);
    const { returned } = await signIn(h);
    identity.answerTokens(() => answer);
    await expect(h.client.completeLogin(returned)).rejects.toThrow(message);
    expect(h.stored()).toBeNull();
  });

  it('exchanges the same returned code once per window', async () => {
    const h = harness(null);
    const { returned } = await signIn(h);
    const exchange = () => exchangeReturnedCode(h.client, returned, h.session);
    await expect(Promise.all([exchange(), exchange()])).resolves.toEqual(['exchanged', 'already']);
    await expect(exchange()).resolves.toBe('already');
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('removes the return marker when the exchange fails', async () => {
    const h = harness(null);
    const { returned } = await signIn(h);
    identity.answerTokens(() => json({ error: 'invalid_grant' }, 400));
    await expect(exchangeReturnedCode(h.client, returned, h.session)).rejects.toThrow(
      'invalid_grant',
    );
    expect(h.session.length).toBe(0);
  });

  it('fails with an AbortError when aborted', async () => {
    const h = harness(null);
    const aborted = AbortSignal.abort();
    await expect(h.client.prepareLogin({ signal: aborted })).rejects.toMatchObject({
      name: 'AbortError',
      message: 'Aborted',
    });
    await expect(
      h.client.completeLogin('/callback?code=c&state=s', { signal: aborted }),
    ).rejects.toMatchObject({
      name: 'AbortError',
    });
    await expect(h.client.logout({ signal: aborted })).rejects.toMatchObject({
      name: 'AbortError',
    });
  });
});

describe('signing out', () => {
  it('forgets everything and opens the end-session page, then waits 1500 ms', async () => {
    const h = harness(signedIn(3600), { session: markedSession(), shell: true });
    await h.client.initialize();
    const hint = h.client.getTokenData()?.idToken;
    let done = false;
    const out = h.client.logout().then(() => (done = true));
    await vi.advanceTimersByTimeAsync(1499);
    expect(done).toBe(false);
    expect([h.stored(), h.client.getTokenData()]).toEqual([null, null]);
    const endSession = new URL(h.opened[0] ?? '');
    expect(endSession.origin + endSession.pathname).toBe(`${ISSUER}/session/end`);
    expect(Object.fromEntries(endSession.searchParams)).toEqual({
      id_token_hint: hint,
      post_logout_redirect_uri: REDIRECT_URI,
    });
    await vi.advanceTimersByTimeAsync(1);
    await out;
    expect(done).toBe(true);
  });

  it('ends the wait early with an AbortError when the signal fires', async () => {
    const h = harness(signedIn(3600), { session: markedSession(), shell: true });
    await h.client.initialize();
    const controller = new AbortController();
    const out = h.client.logout({ signal: controller.signal });
    const outcome = expect(out).rejects.toMatchObject({ name: 'AbortError', message: 'Aborted' });
    await vi.advanceTimersByTimeAsync(100);
    controller.abort();
    await outcome;
    expect(h.stored()).toBeNull();
  });

  it('makes no request to the identity service outside the shell', async () => {
    const h = harness(signedIn(3600), { session: markedSession() });
    await h.client.initialize();
    await h.client.logout();
    expect([identity.discoveryRequests, identity.tokenRequests.length]).toEqual([0, 0]);
    expect(h.stored()).toBeNull();
  });
});
