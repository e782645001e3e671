import { useMutation, useQueryClient } from '@tanstack/react-query';
import { getAuthClient, LOGIN_ACTION_KEY } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';
import { cancelSignIn, signIn } from './sign-in';

/** The login button's action; the auth session is read again however it ends. */
export function useSignIn() {
  const queryClient = useQueryClient();
  const action = useMutation({
    mutationKey: [LOGIN_ACTION_KEY],
    mutationFn: async () => signIn(await getAuthClient()),
    onSettled: () => invalidateAuthSession(queryClient),
  });
  // A sign-in the user gave up is no failure to show.
  const cancelled = action.error?.name === 'AbortError';
  return { ...action, error: cancelled ? null : action.error, cancel: cancelSignIn };
}
