import { useMutation, useQueryClient } from '@tanstack/react-query';
import { loadAuthClient, LOGIN_ACTION_KEY } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';

/** Gives up the sign-in that waits for the browser; nothing when none runs. */
function cancelSignIn(): void {
  void loadAuthClient().then((client) => client.cancelSignIn());
}

/** The login button's action; the auth session is read again however it ends. */
export function useSignIn() {
  const queryClient = useQueryClient();
  const action = useMutation({
    mutationKey: [LOGIN_ACTION_KEY],
    mutationFn: async () => (await loadAuthClient()).signIn(),
    onSettled: () => invalidateAuthSession(queryClient),
  });
  // A sign-in the user gave up is no failure to show.
  const cancelled = action.error?.name === 'AbortError';
  return { ...action, error: cancelled ? null : action.error, cancel: cancelSignIn };
}
