import { readStoreValue, writeStoreValue } from '../bridge';

/** Where preferences are kept: an asynchronous key/value backend. */
export interface PreferenceStorage {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
}

function browserLocalStorage(): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : (window.localStorage ?? undefined);
  } catch {
    // Access itself throws where storage is disabled.
    return undefined;
  }
}

export function localStoragePreferences(storage: Storage): PreferenceStorage {
  return {
    getItem: async (key) => storage.getItem(key),
    setItem: async (key, value) => storage.setItem(key, value),
  };
}

/** Keeps nothing and reads null: the last resort where no storage is available. */
export const nullPreferenceStorage: PreferenceStorage = {
  getItem: async () => null,
  setItem: async () => {},
};

/** A store file of the shell, read with the store read retry. */
export function appStorePreferences(fileName: string): PreferenceStorage {
  return {
    getItem: (key) => readStoreValue(key, fileName),
    setItem: (key, value) => writeStoreValue(key, value, fileName),
  };
}

let current: PreferenceStorage | undefined;

/** The current backend; browser local storage unless the root layout installed another. */
export function preferenceStorage(): PreferenceStorage {
  if (!current) {
    const storage = browserLocalStorage();
    current = storage ? localStoragePreferences(storage) : nullPreferenceStorage;
  }
  return current;
}

export function setPreferenceStorage(storage: PreferenceStorage): void {
  current = storage;
}
