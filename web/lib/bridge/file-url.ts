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
