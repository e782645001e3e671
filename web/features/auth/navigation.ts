// Where the sign-in screens send the user. A full load starts the page afresh (start-up, gates,
// a new sign-in client); the router's replace keeps the page.

/** The login page showing `message` in its error pill. */
export function loginErrorPath(message: string): string {
  return `/login?error=${encodeURIComponent(message)}`;
}

/** Loads `path` as a new page. */
export function loadFullPage(path: string): void {
  window.location.assign(path);
}

/** The message of a failure, or `fallback` when it carries none. */
export function failureMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) {
    return error.message;
  }
  if (typeof error === 'string' && error) {
    return error;
  }
  return fallback;
}
