// What the start page shows first, asked for while its code is still on the way.
import { pageQueryClient } from '@/lib/query/page-actions';
import { agentQueries } from './hooks';
import { CATALOGUE_PAGE_SIZE } from './queries';

/** The first page of the start page's first tab (the user's agents, no search). */
export const FIRST_TAB_PARAMS = { limit: CATALOGUE_PAGE_SIZE, offset: 0, search: '' } as const;

/** Fills the page's cache with the start page's first list; a failure is left to the screen. */
export async function prefetchCatalogue(): Promise<void> {
  const client = await pageQueryClient();
  await client.prefetchInfiniteQuery(agentQueries.userAgents(FIRST_TAB_PARAMS));
}
