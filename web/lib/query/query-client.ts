import { QueryClient, type DefaultOptions } from '@tanstack/react-query';
import { adoptPageQueryClient } from './page-actions';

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

/** One query cache per page; page actions run on the one made last. */
export function createQueryClient(): QueryClient {
  const client = new QueryClient({ defaultOptions: queryDefaults });
  adoptPageQueryClient(client);
  return client;
}
