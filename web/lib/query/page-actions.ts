// Actions run on the page's query cache, so that the cache and its developer tools see each one
// under its key. Before the page's cache exists (or outside a page) the work simply runs.
import { MutationObserver, type QueryClient } from '@tanstack/react-query';

let pageClient: QueryClient | undefined;
let announceClient: ((client: QueryClient) => void) | undefined;
const firstClient = new Promise<QueryClient>((resolve) => {
  announceClient = resolve;
});

/** Makes `client` the cache that page actions run on; the newest call wins. */
export function adoptPageQueryClient(client: QueryClient): void {
  pageClient = client;
  announceClient?.(client);
}

/** The page's query cache, once the page has made it. */
export async function pageQueryClient(): Promise<QueryClient> {
  return pageClient ?? firstClient;
}

/** Runs `work` as the action `key` on the page's cache and gives its result. */
export function runPageAction<T>(key: string, work: () => Promise<T>): Promise<T> {
  if (!pageClient) {
    return work();
  }
  return new MutationObserver<T, Error, void>(pageClient, {
    mutationKey: [key],
    mutationFn: work,
  }).mutate();
}
