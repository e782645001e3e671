import { QueryClient, type DefaultOptions } from '@tanstack/react-query';

/** Wait before the next attempt of a failed query: 1 s, 2 s, 4 s, ... at most 30 s. */
export function queryRetryDelay(failureCount: number): number {
  return Math.min(1000 * 2 ** failureCount, 30_000);
}

export const queryDefaults = {
  queries: {
    staleTime: 30_000,
    gcTime: 300_000,
    refetchOnWindowFocus: false,
    retry: 3,
    retryDelay: queryRetryDelay,
  },
  mutations: {
    retry: false,
  },
} satisfies DefaultOptions;

/** One query cache per page. */
export function createQueryClient(): QueryClient {
  return new QueryClient({ defaultOptions: queryDefaults });
}
