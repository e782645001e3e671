import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import type { AuthClient } from './auth-client';
import type { AuthConfig } from './config';
import { LOOPBACK_TIMEOUT_MESSAGE, LOOPBACK_TIMEOUT_MS } from './loopback-redirect';
import { SIGN_IN_RUNNING_MESSAGE } from './sign-in-flow';
import {
  ISSUER,
  MemoryStorage,
  installFakeIdentity,
  json,
  type FakeIdentity,
} from './testing/fake-identity';

// Each test is a fresh page: the app store handle is per page.
let auth: typeof import('./index');

const LOOPBACK = 'http://localhost:8877/callback';
const config = (redirectUri: string): AuthConfig => ({
  authority: ISSUER,
  clientId: 'orlune',
  redirectUri,
  scope: 'openid profile',
});

let shell: FakeShell;
let identity: FakeIdentity;
/** Subscriptions the page holds, by event. */
let listening: Map<string, number>;

beforeEach(async () => {
  vi.resetModules();
  auth = await import('./index');
  shell = installFakeShell();
  identity = installFakeIdentity();
  listening = new Map();
  const listen = shell.bridge.listen.bind(shell.bridge);
  shell.bridge.listen = async (event, handler) => {
    const stop = await listen(event, handler);
    listening.set(event, (listening.get(event) ?? 0) + 1);
    return () => {
      listening.set(event, (listening.get(event) ?? 0) - 1);
      stop();
    };
  };
});

afterEach(() => {
  identity.restore();
  shell.remove();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function clientFor(redirectUri: string): AuthClient {
  const settings = config(redirectUri);
  return new auth.AuthClient(settings, auth.authDependencies(settings));
}

function openedUrls(): string[] {
  return shell.calls.filter((c) => c.cmd === 'opener.open_url').map((c) => String(c.args.url));
}

/** Resolves once the browser was sent off, with the state of its authorization request. */
async function browserOpened(count = 1): Promise<string> {
  await vi.waitFor(() => expect(openedUrls()).toHaveLength(count));
  return new URL(openedUrls()[count - 1] ?? '').searchParams.get('state') ?? '';
}

function storedTokens(): unknown {
  const text = shell.files.get('orlune.app.json')?.get('orlune.auth.tokens');
  return typeof text === 'string' ? JSON.parse(text) : null;
}

describe('loopback sign-in inside the shell', () => {
  beforeEach(() => shell.answer('opener.open_url', () => null));

  it('listens, starts the listener, opens the browser, then exchanges the redirect', async () => {
    const client = clientFor(LOOPBACK);
    const signingIn = client.signIn();
    const state = await browserOpened();

    const order = shell
      .commands()
      .filter((c) => c === 'oauth_begin_loopback' || c === 'opener.open_url');
    expect(order).toEqual(['oauth_begin_loopback', 'opener.open_url']);
    expect(shell.calls.find((c) => c.cmd === 'oauth_begin_loopback')?.args).toEqual({
      redirectUri: LOOPBACK,
    });
    expect(Object.fromEntries(listening)).toEqual({
      'oauth-loopback-callback': 1,
      'oauth-loopback-error': 1,
    });

    // The listener hands over the path with its query; it is read against the redirect URI.
    shell.emit('oauth-loopback-callback', `/callback?code=c1&state=${state}`);
    await expect(signingIn).resolves.toEqual({ external: true });
    expect(identity.tokenRequests[0]?.form.get('redirect_uri')).toBe(LOOPBACK);
    expect(storedTokens()).toMatchObject({ accessToken: expect.any(String) });
    expect(client.isAuthenticated()).toBe(true);
    expect(Object.fromEntries(listening)).toEqual({
      'oauth-loopback-callback': 0,
      'oauth-loopback-error': 0,
    });
  });

  it('refuses a second sign-in while one runs, and the first one continues', async () => {
    const client = clientFor(LOOPBACK);
    const first = client.signIn();
    const state = await browserOpened();
    await expect(client.signIn()).rejects.toThrow(SIGN_IN_RUNNING_MESSAGE);
    expect(openedUrls()).toHaveLength(1);
    shell.emit('oauth-loopback-callback', `${LOOPBACK}?code=c1&state=${state}`);
    await expect(first).resolves.toEqual({ external: true });
  });

  it.each([
    [
      'a text from the shell',
      (s: FakeShell) => s.emit('oauth-loopback-error', 'port busy'),
      'port busy',
    ],
    [
      'any other value as its JSON text',
      (s: FakeShell) => s.emit('oauth-loopback-error', { code: 7 }),
      '{"code":7}',
    ],
    [
      'an identity service error in the redirect',
      (s: FakeShell) =>
        s.emit('oauth-loopback-callback', `${LOOPBACK}?error=access_denied&error_description=no`),
      'OAuth error: no',
    ],
  ])('fails with %s and lets the next press start afresh', async (_name, provoke, message) => {
    const client = clientFor(LOOPBACK);
    const failing = client.signIn();
    const firstState = await browserOpened();
    provoke(shell);
    await expect(failing).rejects.toThrow(message);
    expect(Object.fromEntries(listening)).toEqual({
      'oauth-loopback-callback': 0,
      'oauth-loopback-error': 0,
    });
    // Later events of the ended attempt change nothing.
    shell.emit('oauth-loopback-callback', `${LOOPBACK}?code=late&state=${firstState}`);

    const next = client.signIn();
    const secondState = await browserOpened(2);
    expect(secondState).not.toBe(firstState);
    shell.emit('oauth-loopback-callback', `${LOOPBACK}?code=c2&state=${secondState}`);
    await expect(next).resolves.toEqual({ external: true });
    expect(identity.tokenRequests.map((r) => r.form.get('code'))).toEqual(['c2']);
  });

  it.each([
    ['starting the listener', 'oauth_begin_loopback', 'Port 8877 is in use'],
    ['opening the browser', 'opener.open_url', 'No handler for https'],
  ])('fails with the message when %s fails', async (_name, command, message) => {
    shell.failNext(command, message);
    const client = clientFor(LOOPBACK);
    await expect(client.signIn()).rejects.toThrow(message);
    expect(Object.fromEntries(listening)).toEqual({
      'oauth-loopback-callback': 0,
      'oauth-loopback-error': 0,
    });
  });

  it('gives up after ten minutes without a redirect; a fresh press makes a new request', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const client = clientFor(LOOPBACK);
    const waiting = client.signIn();
    const outcome = waiting.catch((error: Error) => error.message);
    await vi.waitFor(async () => {
      await vi.advanceTimersByTimeAsync(100);
      expect(openedUrls()).toHaveLength(1);
    });
    await vi.advanceTimersByTimeAsync(LOOPBACK_TIMEOUT_MS - 1000);
    expect(Object.fromEntries(listening)['oauth-loopback-callback']).toBe(1);
    await vi.advanceTimersByTimeAsync(1000);
    await expect(outcome).resolves.toBe(LOOPBACK_TIMEOUT_MESSAGE);
    expect(client.getTokenData()).toBeNull();
  });
});

describe('the other flows', () => {
  it('inside the shell with a custom-scheme redirect opens the browser and leaves the rest to the deep link', async () => {
    shell.answer('opener.open_url', () => null);
    const redirect = 'orlune://oauth';
    const result = await clientFor(redirect).signIn();
    expect(result).toEqual({ external: true });
    expect(shell.commands()).not.toContain('oauth_begin_loopback');
    const opened = new URL(openedUrls()[0] ?? '');
    expect(opened.origin + opened.pathname).toBe(`${ISSUER}/auth`);
    expect(opened.searchParams.get('redirect_uri')).toBe(redirect);
    // The pending request is in the store before the browser has the address.
    expect(shell.files.get('orlune.app.json')?.get('orlune.oidc.signin-state')).toContain(
      opened.searchParams.get('state'),
    );
  });

  it('outside the shell sends this page to the authorization page when no tab may open', async () => {
    shell.remove();
    const assign = vi.fn();
    vi.stubGlobal('window', {
      open: () => null,
      location: { origin: 'http://127.0.0.1:1420', assign },
      localStorage: new MemoryStorage(),
      sessionStorage: new MemoryStorage(),
    });
    const redirect = 'http://127.0.0.1:1420/oauth-return';
    await expect(clientFor(redirect).signIn()).resolves.toEqual({ external: true });
    expect(assign).toHaveBeenCalledTimes(1);
    const opened = new URL(String(assign.mock.calls[0]?.[0]));
    expect(opened.origin + opened.pathname).toBe(`${ISSUER}/auth`);
    expect(opened.searchParams.get('redirect_uri')).toBe(redirect);
    expect(shell.calls).toEqual([]);
  });

  it('fails when the identity service cannot be discovered', async () => {
    identity.restore();
    vi.stubGlobal('fetch', async () => json({ error: 'down' }, 503));
    shell.answer('opener.open_url', () => null);
    await expect(clientFor(LOOPBACK).signIn()).rejects.toThrow();
    expect(openedUrls()).toEqual([]);
  });
});
