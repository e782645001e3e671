// What the signed-in screens show first, asked for while their code is still on the way: a list of
// the user's agents, and the category pictures of the agents in it.
import { appConfig } from '@/lib/app-config';
import { pageQueryClient } from '@/lib/query/page-actions';
import { agentCategory, categoryPictureUrl } from './agent-categories';
import { agentQueries } from './hooks';
import { CATALOGUE_PAGE_SIZE, flattenPages, type ListParams } from './queries';

/** The first page of the start page's first tab (the user's agents, no search). */
export const FIRST_TAB_PARAMS = { limit: CATALOGUE_PAGE_SIZE, offset: 0, search: '' } as const;

// Pictures being fetched ahead, held until they have arrived.
const pending = new Set<HTMLImageElement>();

/** Starts fetching a picture so the card that shows it finds it in the page's cache. */
function preloadPicture(url: string): void {
  if (typeof Image === 'undefined') return;
  const image = new Image();
  const done = () => pending.delete(image);
  image.addEventListener('load', done, { once: true });
  image.addEventListener('error', done, { once: true });
  pending.add(image);
  image.src = url;
}

/** Fills the page's cache with the first page of the user's agents; a failure is left to the screen. */
export async function prefetchUserAgents(params: ListParams): Promise<void> {
  const client = await pageQueryClient();
  const options = agentQueries.userAgents(params);
  await client.prefetchInfiniteQuery(options);
  const urls = new Set(
    flattenPages(client.getQueryData(options.queryKey))
      .filter((agent) => agent.name !== '')
      .map((agent) => categoryPictureUrl(appConfig.mediaHost, agentCategory(agent.name))),
  );
  urls.forEach(preloadPicture);
}

/** The start page's first list. */
export function prefetchCatalogue(): Promise<void> {
  return prefetchUserAgents(FIRST_TAB_PARAMS);
}
