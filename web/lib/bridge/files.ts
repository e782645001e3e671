import { invoke, isInsideShell } from './core';
import { loadFacility } from './facilities';
import { bytesToBase64 } from './base64';
import { fileUrlToPath } from './file-url';

/** The largest file the shell reads for the page or keeps for it when dropped: 100 MiB. */
export const MAX_FILE_BYTES = 100 * 1024 * 1024;

/** The bytes of a local file (path or "file:" URL) as Base64. Rejects outside the shell. */
export function readFileBase64(pathOrUrl: string): Promise<string> {
  return invoke('read_file_base64', { path: fileUrlToPath(pathOrUrl) });
}

/** Lets the user pick files; no picker outside the shell, and an empty selection on failure. */
export async function pickFiles(): Promise<string[]> {
  if (!isInsideShell()) {
    return [];
  }
  try {
    return await (await loadFacility('dialog')).openFiles();
  } catch {
    return [];
  }
}

/** Hands a dropped or pasted file's bytes to the shell; answers the path they are kept at. */
export function storeDroppedFile(name: string, bytes: Uint8Array): Promise<string> {
  return invoke('store_dropped_file', { name, base64: bytesToBase64(bytes) });
}
