import { invoke, isInsideShell } from './core';
import { loadFacility } from './facilities';
import { fileUrlToPath } from './file-url';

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
