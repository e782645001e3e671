import { describe, expect, it } from 'vitest';
import { createQueryClient, queryRetryDelay } from './query-client';

describe('query cache defaults', () => {
  it('keeps data fresh 30 s, drops it after 5 min, retries queries 3 times and actions never', () => {
    const defaults = createQueryClient().getDefaultOptions();
    expect(defaults.queries).toMatchObject({
      staleTime: 30_000,
      gcTime: 300_000,
      refetchOnWindowFocus: false,
      retry: 3,
    });
    expect(defaults.mutations).toMatchObject({ retry: false });
  });

  it.each([
    [0, 1000],
    [1, 2000],
    [2, 4000],
    [4, 16_000],
    [5, 30_000],
    [9, 30_000],
  ])('waits %i → %i ms', (failureCount, delay) => {
    expect(queryRetryDelay(failureCount)).toBe(delay);
  });
});
