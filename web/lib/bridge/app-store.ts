import { loadFacility, type Facility } from './facilities';

/** The key/value file of tokens, sign-in state, preferences and local chats. */
export const APP_STORE_FILE = 'orlune.app.json';

/** Waits before each read attempt of the store. */
export const STORE_READ_DELAYS_MS: readonly number[] = [0, 100, 300];

export interface AppStore {
  readonly fileName: string;
  /** Opens the file in the shell (once; again after a failed opening). */
  init(): Promise<void>;
  /** The stored string; any other stored value counts as absent. */
  get(key: string): Promise<string | null>;
  set(key: string, value: string): Promise<void>;
  delete(key: string): Promise<boolean>;
}

class ShellAppStore implements AppStore {
  #rid: Promise<number> | null = null;

  constructor(
    readonly fileName: string,
    private readonly facility: Facility<'store'>,
  ) {}

  #open(): Promise<number> {
    if (!this.#rid) {
      const opening = this.facility.loadStore(this.fileName, true);
      opening.catch(() => {
        if (this.#rid === opening) {
          this.#rid = null;
        }
      });
      this.#rid = opening;
    }
    return this.#rid;
  }

  async init(): Promise<void> {
    await this.#open();
  }

  async get(key: string): Promise<string | null> {
    const value = await this.facility.storeGet(await this.#open(), key);
    return typeof value === 'string' ? value : null;
  }

  async set(key: string, value: string): Promise<void> {
    await this.facility.storeSet(await this.#open(), key, value);
  }

  async delete(key: string): Promise<boolean> {
    return this.facility.storeDelete(await this.#open(), key);
  }
}

const stores = new Map<string, Promise<AppStore>>();

/**
 * The page's handle on a store file of the shell: one per file name, shared by
 * every caller; concurrent first callers wait for the same opening. Saving is
 * automatic. Rejects outside the shell.
 */
export function getAppStore(fileName: string = APP_STORE_FILE): Promise<AppStore> {
  let store = stores.get(fileName);
  if (!store) {
    store = loadFacility('store').then((facility) => new ShellAppStore(fileName, facility));
    store.catch(() => stores.delete(fileName));
    stores.set(fileName, store);
  }
  return store;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/**
 * Reads with up to three attempts after 0, 100 and 300 ms: the store may still be
 * settling when a page starts. A failure of the last attempt reads as absent.
 */
export async function readWithRetry(read: () => Promise<string | null>): Promise<string | null> {
  for (const [attempt, delay] of STORE_READ_DELAYS_MS.entries()) {
    await wait(delay);
    try {
      return await read();
    } catch {
      if (attempt === STORE_READ_DELAYS_MS.length - 1) {
        return null;
      }
    }
  }
  return null;
}

/** Reads one key of a store file with the read retry; never rejects. */
export function readStoreValue(key: string, fileName: string = APP_STORE_FILE) {
  return readWithRetry(async () => (await getAppStore(fileName)).get(key));
}

export async function writeStoreValue(
  key: string,
  value: string,
  fileName: string = APP_STORE_FILE,
): Promise<void> {
  const store = await getAppStore(fileName);
  await store.init();
  await store.set(key, value);
}

export async function deleteStoreValue(
  key: string,
  fileName: string = APP_STORE_FILE,
): Promise<boolean> {
  return (await getAppStore(fileName)).delete(key);
}
