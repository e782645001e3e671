// Query keys, cached queries and mutations of the agents service: one factory, so keys and
// readers never drift apart.
import {
  infiniteQueryOptions,
  mutationOptions,
  queryOptions,
  type InfiniteData,
  type QueryClient,
} from '@tanstack/react-query';
import type { AgentsService, PageParams } from './agents-service';
import type {
  AgentDetail,
  AgentListEntry,
  AgentsPage,
  PredefinedAgent,
  SecretRecord,
} from './records';

export const CATALOGUE_PAGE_SIZE = 12;
export const AGENT_LISTS_REFETCH_MS = 15_000;
export const AGENT_REFETCH_MS = 5_000;
export const SECRETS_REFETCH_MS = 10_000;

/** What a caller asks of a paged list; the catalogue page passes all three, the sidebar no search. */
export interface ListParams {
  limit: number;
  offset?: number;
  search?: string;
}

/** "PARAMS=" and the JSON of the caller's `limit`, `offset` and `search`, in that order. */
export function paramsKey(params: ListParams): string {
  const ordered: { limit: number; offset?: number; search?: string } = { limit: params.limit };
  if (params.offset !== undefined) ordered.offset = params.offset;
  if (params.search !== undefined) ordered.search = params.search;
  return `PARAMS=${JSON.stringify(ordered)}`;
}

export const agentKeys = {
  userAgentsRoot: () => ['GET_USER_AGENTS'] as const,
  userAgents: (params: ListParams) => ['GET_USER_AGENTS', paramsKey(params)] as const,
  agent: (id: string) => ['GET_AGENT', id] as const,
  catalogAgentsRoot: () => ['GET_CATALOG_AGENTS'] as const,
  catalogAgents: (params: ListParams) => ['GET_CATALOG_AGENTS', paramsKey(params)] as const,
  catalogAgent: (id: string) => ['GET_CATALOG_AGENT', id] as const,
  secrets: () => ['GET_SECRETS'] as const,
  create: () => ['CREATE_AGENT'] as const,
  delete: () => ['DELETE_AGENT'] as const,
};

/**
 * The offset of the next page: the number of entries the service sent so far over all pages
 * (entries dropped for a missing id count, so no entry is asked twice); none once that reaches
 * the last page's total. An empty page ends the list too, so a service that under-delivers is
 * not asked forever.
 */
export function nextPageOffset(
  last: Pick<AgentsPage<unknown>, 'received' | 'total'>,
  pages: Pick<AgentsPage<unknown>, 'received'>[],
): number | undefined {
  const loaded = pages.reduce((sum, page) => sum + page.received, 0);
  return loaded >= last.total || last.received === 0 ? undefined : loaded;
}

/** The entries of every loaded page in order; an id seen on an earlier page is shown once. */
export function flattenPages<T extends { id: string }>(
  data: InfiniteData<AgentsPage<T>> | undefined,
): T[] {
  const seen = new Set<string>();
  const result: T[] = [];
  for (const page of data?.pages ?? []) {
    for (const entry of page.data) {
      if (!seen.has(entry.id)) {
        seen.add(entry.id);
        result.push(entry);
      }
    }
  }
  return result;
}

/**
 * One paged list: pages asked from the caller's offset with its limit and search until
 * `nextPageOffset` ends the list, refreshed every 15 s.
 */
function pagedListOptions<T>(
  queryKey: readonly [string, string],
  fetchPage: (params: PageParams, signal: AbortSignal) => Promise<AgentsPage<T>>,
  params: ListParams,
) {
  return infiniteQueryOptions({
    queryKey,
    queryFn: ({ pageParam, signal }): Promise<AgentsPage<T>> =>
      fetchPage({ offset: pageParam, limit: params.limit, search: params.search }, signal),
    initialPageParam: params.offset ?? 0,
    getNextPageParam: nextPageOffset,
    refetchInterval: AGENT_LISTS_REFETCH_MS,
  });
}

export function createAgentQueries(service: AgentsService) {
  return {
    /** The user's agents with an active status, a page at a time. */
    userAgents: (params: ListParams) =>
      pagedListOptions<AgentListEntry>(
        agentKeys.userAgents(params),
        (page, signal) => service.getUserAgents(page, signal),
        params,
      ),

    /** The catalogue, a page at a time. */
    catalogAgents: (params: ListParams) =>
      pagedListOptions<PredefinedAgent>(
        agentKeys.catalogAgents(params),
        (page, signal) => service.getCatalogAgents(page, signal),
        params,
      ),

    /** One of the user's agents, polled every 5 s unless the caller turns polling off. */
    agent: (id: string, options: { polling?: boolean; enabled?: boolean } = {}) =>
      queryOptions({
        queryKey: agentKeys.agent(id),
        queryFn: ({ signal }): Promise<AgentDetail | null> =>
          service.getAgent(id, signal).then((agent) => agent ?? null),
        refetchInterval: options.polling === false ? false : AGENT_REFETCH_MS,
        enabled: (options.enabled ?? true) && id !== '',
      }),

    /** A catalogue entry in full; read once, never polled. */
    catalogAgent: (id: string) =>
      queryOptions({
        queryKey: agentKeys.catalogAgent(id),
        queryFn: ({ signal }): Promise<PredefinedAgent | null> =>
          service.getCatalogAgent(id, signal).then((agent) => agent ?? null),
        enabled: id !== '',
      }),

    /** The project's secrets, refreshed every 10 s while shown. */
    secrets: () =>
      queryOptions({
        queryKey: agentKeys.secrets(),
        queryFn: ({ signal }): Promise<SecretRecord[]> => service.getSecrets(signal),
        refetchInterval: SECRETS_REFETCH_MS,
      }),
  };
}

/** Marks every list of the user's agents stale (every key that contains "GET_USER_AGENTS"). */
export function invalidateUserAgentLists(queryClient: QueryClient): Promise<void> {
  return queryClient.invalidateQueries({
    predicate: (query) => query.queryKey.includes('GET_USER_AGENTS'),
  });
}

export function createAgentMutations(queryClient: QueryClient, service: AgentsService) {
  return {
    /** Creates an agent from a create-agent body and gives the new agent's id. */
    create: () =>
      mutationOptions({
        mutationKey: agentKeys.create(),
        mutationFn: (body: unknown): Promise<string> => service.createAgent(body),
        onSuccess: () => invalidateUserAgentLists(queryClient),
      }),

    /** Deletes one of the user's agents; resolves with the agent that was passed in. */
    delete: <T extends { id: string }>() =>
      mutationOptions({
        mutationKey: agentKeys.delete(),
        mutationFn: async (agent: T): Promise<T> => {
          await service.deleteAgent(agent.id);
          return agent;
        },
        onSuccess: () => invalidateUserAgentLists(queryClient),
      }),
  };
}
