// The sign-out action: forget the tokens, end the session at the identity service (inside the
// shell), then start afresh on the login page.
import { useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { getAuthClient, LOGOUT_ACTION_KEY, type AuthClient } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';
import { loadFullPage } from './navigation';

/**
 * Signs out and loads "/login" as a new page, whether or not the identity service could be told.
 * An abort through `signal` ends the wait for the end-session page early and is passed on; the
 * tokens are gone all the same, so the page still moves to "/login".
 */
export async function signOut(
  queryClient: QueryClient,
  { client, signal }: { client?: AuthClient | undefined; signal?: AbortSignal | undefined } = {},
): Promise<void> {
  try {
    await (client ?? (await getAuthClient())).logout(signal ? { signal } : {});
  } finally {
    await invalidateAuthSession(queryClient);
    loadFullPage('/login');
  }
}

/** The sign-out action for a screen's button or confirm dialog: `mutate()` signs out. */
export function useSignOut() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationKey: [LOGOUT_ACTION_KEY],
    mutationFn: (signal?: AbortSignal) => signOut(queryClient, { signal }),
  });
}
