// The auth session as screens read it, and its invalidation by the sign-in and sign-out actions.
import { queryOptions, useQuery, type QueryClient } from '@tanstack/react-query';
import { AUTH_SESSION_QUERY_KEY, readAuthSession } from '@/lib/auth';

export const authSessionQuery = queryOptions({
  queryKey: [AUTH_SESSION_QUERY_KEY],
  queryFn: () => readAuthSession(),
});

export function useAuthSession() {
  return useQuery(authSessionQuery);
}

export function invalidateAuthSession(queryClient: QueryClient): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: authSessionQuery.queryKey });
}
