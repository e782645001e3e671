import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import {
  PersistedSignInStateStore,
  SIGN_IN_STATE_STORE_KEY,
  TOKENS_STORE_KEY,
  WebStorageSignInStateStore,
  appStoreTokenPersistence,
} from './storage';
import { MemoryStorage } from './testing/fake-identity';

// One shell for the file: the page keeps its store handle for its whole life.
let shell: FakeShell;

beforeAll(() => {
  shell = installFakeShell();
});

afterAll(() => {
  shell.remove();
});

beforeEach(() => {
  appFile().clear();
});

afterEach(() => {
  vi.useRealTimers();
});

function appFile(): Map<string, unknown> {
  let file = shell.files.get('orlune.app.json');
  if (!file) {
    file = new Map();
    shell.files.set('orlune.app.json', file);
  }
  return file;
}

const stored = (key: string) => appFile().get(key);

describe('PersistedSignInStateStore', () => {
  it('saves all entries 50 ms after the last change, each change restarting the wait', async () => {
    const store = new PersistedSignInStateStore();
    await store.hydrate();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await store.set('one', '{"id":"one"}');
    await vi.advanceTimersByTimeAsync(40);
    await store.set('two', '{"id":"two"}');
    await vi.advanceTimersByTimeAsync(40);
    expect(stored(SIGN_IN_STATE_STORE_KEY)).toBeUndefined();
    await vi.advanceTimersByTimeAsync(10);
    expect(JSON.parse(String(stored(SIGN_IN_STATE_STORE_KEY)))).toEqual({
      'oidc.one': '{"id":"one"}',
      'oidc.two': '{"id":"two"}',
    });
  });

  it('saves at once on flush, and a fresh store hydrates what was saved', async () => {
    const store = new PersistedSignInStateStore();
    await store.set('one', 'a');
    await store.flush();
    const reloaded = new PersistedSignInStateStore();
    await reloaded.hydrate();
    expect([await reloaded.getAllKeys(), await reloaded.get('one')]).toEqual([['one'], 'a']);
    await expect(reloaded.remove('one')).resolves.toBe('a');
    await reloaded.flush();
    expect(stored(SIGN_IN_STATE_STORE_KEY)).toBe('{}');
  });

  it.each([['not json'], ['[1,2]'], ['"text"']])('hydrates %j as empty', async (text) => {
    appFile().set(SIGN_IN_STATE_STORE_KEY, text);
    const store = new PersistedSignInStateStore();
    await store.hydrate();
    expect(await store.getAllKeys()).toEqual([]);
  });

  it('keeps the changes not yet saved when it hydrates, and forgets them once saved', async () => {
    appFile().set(SIGN_IN_STATE_STORE_KEY, '{"oidc.old":"o","oidc.gone":"g"}');
    const store = new PersistedSignInStateStore();
    await store.hydrate();
    // A sign-in begins and another ends while the saved map is still the old one.
    await store.set('new', 'n');
    await store.remove('gone');
    await store.hydrate();
    expect((await store.getAllKeys()).sort()).toEqual(['new', 'old']);

    await store.flush();
    appFile().set(SIGN_IN_STATE_STORE_KEY, '{"oidc.other":"x"}');
    await store.hydrate();
    expect(await store.getAllKeys()).toEqual(['other']);
  });

  it('keeps a change made while the store is read', async () => {
    let answer: (text: string | null) => void = () => {};
    const store = new PersistedSignInStateStore({
      read: () => new Promise((resolve) => (answer = resolve)),
      write: async () => {},
    });
    const hydrated = store.hydrate();
    await store.set('started', 's');
    answer('{"oidc.earlier":"e"}');
    await hydrated;
    expect((await store.getAllKeys()).sort()).toEqual(['earlier', 'started']);
  });

  it('ignores a failed save', async () => {
    const store = new PersistedSignInStateStore({
      read: async () => null,
      write: () => Promise.reject(new Error('disk full')),
    });
    await store.set('one', 'a');
    await expect(store.flush()).resolves.toBeUndefined();
  });
});

describe('browser storage of pending requests', () => {
  it('prefixes each entry and clears only its own keys', async () => {
    const local = new MemoryStorage();
    local.setItem('@orlune/theme-preference', 'dark');
    const store = new WebStorageSignInStateStore(local);
    await store.set('abc', 'state');
    expect(local.getItem('orlune-oidc::oidc.abc')).toBe('state');
    expect(await store.getAllKeys()).toEqual(['abc']);
    await store.clear();
    expect([local.length, local.getItem('@orlune/theme-preference')]).toEqual([1, 'dark']);
  });
});

describe('token record in the app store', () => {
  it('saves the JSON text, loads it tolerantly and deletes the key on clearing', async () => {
    const persistence = appStoreTokenPersistence();
    await persistence.save({ accessToken: 'a', refreshToken: 'r', expiresAt: 9 });
    expect(JSON.parse(String(stored(TOKENS_STORE_KEY)))).toEqual({
      accessToken: 'a',
      refreshToken: 'r',
      expiresAt: 9,
    });
    appFile().set(TOKENS_STORE_KEY, '{"refresh_token":"r2","expires_at":"12"}');
    await expect(persistence.load()).resolves.toEqual({
      accessToken: '',
      refreshToken: 'r2',
      expiresAt: 12,
    });
    await persistence.save(null);
    expect(appFile().has(TOKENS_STORE_KEY)).toBe(false);
  });
});
