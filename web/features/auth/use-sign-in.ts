import { useMutation, useQueryClient } from '@tanstack/react-query';
import { getAuthClient, LOGIN_ACTION_KEY } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';
import { signIn } from './sign-in';

/** The login button's action; the auth session is read again however it ends. */
export function useSignIn() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationKey: [LOGIN_ACTION_KEY],
    mutationFn: async () => signIn(await getAuthClient()),
    onSettled: () => invalidateAuthSession(queryClient),
  });
}
