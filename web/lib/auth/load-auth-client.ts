// The sign-in library fetched on first use: a new user's login page draws without it, and a press
// of its button finds it already there (the page fetches it once drawn).
import type { AuthClient } from './auth-client';

/** The page's sign-in client, its code fetched the first time it is needed. */
export function loadAuthClient(): Promise<AuthClient> {
  return import('./get-auth-client').then(({ getAuthClient }) => getAuthClient());
}

/** Fetches the sign-in library ahead of its first use; a failure is left to that use. */
export function prefetchAuthClient(): void {
  import('./get-auth-client').catch(() => {});
}
