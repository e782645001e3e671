// Where the sign-in keeps things: the token record and the pending sign-in requests, in the
// shell's app store file or, in a plain browser, in the browser's own storages.
import type { StateStore } from 'oidc-client-ts';
import { deleteStoreValue, readStoreValue, writeStoreValue } from '../bridge';
import { parseTokenRecord, type TokenRecord } from './token-record';

export const TOKENS_STORE_KEY = 'orlune.auth.tokens';
export const BROWSER_TOKENS_KEY = '@orlune/auth-tokens';
export const SIGN_IN_STATE_STORE_KEY = 'orlune.oidc.signin-state';
export const BROWSER_SIGN_IN_STATE_PREFIX = 'orlune-oidc';
/** Pending sign-in requests are keyed by this prefix and the request's state identifier. */
export const PENDING_REQUEST_PREFIX = 'oidc.';
export const SIGN_IN_STATE_SAVE_DELAY_MS = 50;

export interface TokenPersistence {
  load(): Promise<TokenRecord | null>;
  /** Saves the record, or removes it when given null. */
  save(record: TokenRecord | null): Promise<void>;
}

/** The pending sign-in requests: the protocol library's state store, plus `clear`. */
export interface SignInStateStorage extends StateStore {
  clear(): Promise<void>;
  /** Writes pending changes at once, where writing is otherwise deferred. */
  flush?(): Promise<void>;
}

export function appStoreTokenPersistence(): TokenPersistence {
  return {
    load: async () => parseTokenRecord(await readStoreValue(TOKENS_STORE_KEY)),
    save: async (record) => {
      if (record) {
        await writeStoreValue(TOKENS_STORE_KEY, JSON.stringify(record));
      } else {
        await deleteStoreValue(TOKENS_STORE_KEY);
      }
    },
  };
}

/** A browser storage, or undefined where it is missing or access to it throws. */
export function browserStorage(kind: 'localStorage' | 'sessionStorage'): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : (window[kind] ?? undefined);
  } catch {
    return undefined;
  }
}

export function webStorageTokenPersistence(storage: Storage | undefined): TokenPersistence {
  return {
    load: async () => parseTokenRecord(storage?.getItem(BROWSER_TOKENS_KEY)),
    save: async (record) => {
      if (!storage) {
        return;
      }
      if (record) {
        storage.setItem(BROWSER_TOKENS_KEY, JSON.stringify(record));
      } else {
        storage.removeItem(BROWSER_TOKENS_KEY);
      }
    },
  };
}

/** Shared by the stores below: the entry key of a state identifier, and back. */
function entryKey(id: string): string {
  return PENDING_REQUEST_PREFIX + id;
}

function stateId(key: string): string | null {
  return key.startsWith(PENDING_REQUEST_PREFIX) ? key.slice(PENDING_REQUEST_PREFIX.length) : null;
}

/** A map of entries with the state-store operations over it. */
class EntryMap {
  protected entries = new Map<string, string>();

  /** Called after each change of an entry: its new value, or null when it was removed. */
  protected changed?(key: string, value: string | null): void;

  async set(id: string, value: string): Promise<void> {
    const key = entryKey(id);
    this.entries.set(key, value);
    this.changed?.(key, value);
  }

  async get(id: string): Promise<string | null> {
    return this.entries.get(entryKey(id)) ?? null;
  }

  async remove(id: string): Promise<string | null> {
    const key = entryKey(id);
    const value = this.entries.get(key) ?? null;
    if (this.entries.delete(key)) {
      this.changed?.(key, null);
    }
    return value;
  }

  async getAllKeys(): Promise<string[]> {
    return [...this.entries.keys()].flatMap((key) => stateId(key) ?? []);
  }

  async clear(): Promise<void> {
    const keys = [...this.entries.keys()];
    this.entries.clear();
    for (const key of keys) this.changed?.(key, null);
  }
}

/** Pending requests in memory only: the last resort without any browser storage. */
export class InMemorySignInStateStore extends EntryMap implements SignInStateStorage {}

export interface TextSlot {
  read(): Promise<string | null>;
  write(text: string): Promise<void>;
}

export function appStoreSlot(key: string = SIGN_IN_STATE_STORE_KEY): TextSlot {
  return {
    read: () => readStoreValue(key),
    write: (text) => writeStoreValue(key, text),
  };
}

/**
 * Pending requests inside the shell: all entries in memory, loaded from one app store key by
 * `hydrate` and saved whole 50 ms after the last change, or at once by `flush`. Changes not yet
 * saved outlive a `hydrate` (a sign-in started while the store is read again keeps its request).
 */
export class PersistedSignInStateStore extends EntryMap implements SignInStateStorage {
  #timer: ReturnType<typeof setTimeout> | undefined;
  /** Entries changed since the last save that wrote them: the new value, or null for removed. */
  readonly #unsaved = new Map<string, string | null>();

  constructor(private readonly slot: TextSlot = appStoreSlot()) {
    super();
  }

  /** Replaces the entries by the stored ones, with the changes not yet saved applied over them. */
  async hydrate(): Promise<void> {
    let stored: unknown;
    try {
      const text = await this.slot.read();
      stored = text === null ? null : JSON.parse(text);
    } catch {
      stored = null;
    }
    const entries = new Map<string, string>();
    if (typeof stored === 'object' && stored !== null && !Array.isArray(stored)) {
      for (const [key, value] of Object.entries(stored)) {
        if (typeof value === 'string') {
          entries.set(key, value);
        } else if (typeof value === 'object' && value !== null) {
          entries.set(key, JSON.stringify(value));
        }
      }
    }
    for (const [key, value] of this.#unsaved) {
      if (value === null) entries.delete(key);
      else entries.set(key, value);
    }
    this.entries = entries;
  }

  protected override changed(key: string, value: string | null): void {
    this.#unsaved.set(key, value);
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => void this.flush(), SIGN_IN_STATE_SAVE_DELAY_MS);
  }

  async flush(): Promise<void> {
    clearTimeout(this.#timer);
    this.#timer = undefined;
    const writing = new Map(this.#unsaved);
    try {
      await this.slot.write(JSON.stringify(Object.fromEntries(this.entries)));
    } catch {
      // The next change or flush writes the whole map again.
      return;
    }
    // What changed again while the map was written stays unsaved.
    for (const [key, value] of writing) {
      if (this.#unsaved.get(key) === value) this.#unsaved.delete(key);
    }
  }
}

/** Pending requests in a browser storage, each under "orlune-oidc::" and its entry key. */
export class WebStorageSignInStateStore implements SignInStateStorage {
  readonly #prefix = `${BROWSER_SIGN_IN_STATE_PREFIX}::`;

  constructor(private readonly storage: Storage) {}

  async set(id: string, value: string): Promise<void> {
    this.storage.setItem(this.#prefix + entryKey(id), value);
  }

  async get(id: string): Promise<string | null> {
    return this.storage.getItem(this.#prefix + entryKey(id));
  }

  async remove(id: string): Promise<string | null> {
    const key = this.#prefix + entryKey(id);
    const value = this.storage.getItem(key);
    this.storage.removeItem(key);
    return value;
  }

  #ownKeys(): string[] {
    const keys: string[] = [];
    for (let index = 0; index < this.storage.length; index += 1) {
      const key = this.storage.key(index);
      if (key?.startsWith(this.#prefix)) {
        keys.push(key);
      }
    }
    return keys;
  }

  async getAllKeys(): Promise<string[]> {
    return this.#ownKeys().flatMap((key) => stateId(key.slice(this.#prefix.length)) ?? []);
  }

  async clear(): Promise<void> {
    for (const key of this.#ownKeys()) {
      this.storage.removeItem(key);
    }
  }
}

/** Local storage, else session storage, else memory. */
export function browserSignInStateStore(): SignInStateStorage {
  const storage = browserStorage('localStorage') ?? browserStorage('sessionStorage');
  return storage ? new WebStorageSignInStateStore(storage) : new InMemorySignInStateStore();
}
