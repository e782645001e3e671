import { invoke } from '../core';

/** Opens (or finds the already open) store file; the same path gives the same resource id. */
export function loadStore(path: string, autoSave: boolean | number = true): Promise<number> {
  return invoke('store.load', { path, autoSave });
}

export function storeGet(rid: number, key: string): Promise<unknown> {
  return invoke('store.get', { rid, key });
}

export async function storeSet(rid: number, key: string, value: unknown): Promise<void> {
  await invoke('store.set', { rid, key, value });
}

export async function storeDelete(rid: number, key: string): Promise<boolean> {
  return (await invoke('store.delete', { rid, key })) === true;
}

export async function storeSave(rid: number): Promise<void> {
  await invoke('store.save', { rid });
}
