import { isInsideShell } from './core';

/** The scheme local files would be served on; the shell answers no request on it. */
export const LOCAL_FILE_SCHEME = 'orlune-file';

/**
 * Turns a "file:" URL into a local path for the shell: the URL's path,
 * percent-decoded, without the leading slash before a drive letter ("/C:/x" → "C:/x").
 * Anything else is returned as it stands.
 */
export function fileUrlToPath(value: string): string {
  if (!/^file:/i.test(value)) {
    return value;
  }
  let path: string;
  try {
    path = new URL(value).pathname;
  } catch {
    return value;
  }
  try {
    path = decodeURIComponent(path);
  } catch {
    // A malformed escape stays as written.
  }
  return /^\/[A-Za-z]:\//.test(path) ? path.slice(1) : path;
}

/**
 * The shell's local-file address of a path, for previews that cannot read the bytes: the whole
 * path percent-encoded after "orlune-file://localhost/". The shell serves no such scheme and the
 * content policy admits none, so nothing loads from it. Undefined outside the shell.
 */
export function localFileUrl(path: string): string | undefined {
  if (!isInsideShell()) {
    return undefined;
  }
  return `${LOCAL_FILE_SCHEME}://localhost/${encodeURIComponent(path)}`;
}
