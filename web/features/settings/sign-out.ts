import type { QueryClient } from '@tanstack/react-query';
import { AUTH_SESSION_QUERY_KEY, getAuthClient } from '@/lib/auth';

/** Loads an address as a new page. */
export type PageLoader = (path: string) => void;

const loadPage: PageLoader = (path) => window.location.assign(path);

/**
 * Signs the user out and opens the login page as a full load, also when ending the session
 * fails: the local tokens are gone either way.
 */
export async function signOut(
  queryClient: QueryClient,
  load: PageLoader = loadPage,
): Promise<void> {
  try {
    await (await getAuthClient()).logout();
  } catch (error: unknown) {
    console.error('[Settings] sign-out failed:', error);
  } finally {
    await queryClient.invalidateQueries({ queryKey: [AUTH_SESSION_QUERY_KEY] }).catch(() => {});
    load('/login');
  }
}
