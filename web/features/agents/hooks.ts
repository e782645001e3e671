// The agents service's queries and mutations for screens, on the page's service and query cache.
import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { agentsService } from './agents-service';
import { createAgentMutations, createAgentQueries, flattenPages, type ListParams } from './queries';

export const agentQueries = createAgentQueries(agentsService);

/** The user's agents (active statuses only), paged; `agents` holds every loaded page in order. */
export function useUserAgents(params: ListParams, options: { enabled?: boolean } = {}) {
  const query = useInfiniteQuery({
    ...agentQueries.userAgents(params),
    enabled: options.enabled ?? true,
  });
  const agents = useMemo(() => flattenPages(query.data), [query.data]);
  return { ...query, agents };
}

/** The catalogue, paged; `agents` holds every loaded page in order. */
export function useCatalogAgents(params: ListParams, options: { enabled?: boolean } = {}) {
  const query = useInfiniteQuery({
    ...agentQueries.catalogAgents(params),
    enabled: options.enabled ?? true,
  });
  const agents = useMemo(() => flattenPages(query.data), [query.data]);
  return { ...query, agents };
}

/** One of the user's agents, polled every 5 s unless `polling` is false. */
export function useAgent(id: string, options: { polling?: boolean; enabled?: boolean } = {}) {
  return useQuery(agentQueries.agent(id, options));
}

export function useCatalogAgent(id: string) {
  return useQuery(agentQueries.catalogAgent(id));
}

export function useSecrets() {
  return useQuery(agentQueries.secrets());
}

export function useCreateAgent() {
  const queryClient = useQueryClient();
  return useMutation(createAgentMutations(queryClient, agentsService).create());
}

/** Deletes an agent and marks every list of the user's agents stale; failures are the caller's. */
export function useDeleteAgent<T extends { id: string } = { id: string }>() {
  const queryClient = useQueryClient();
  return useMutation(createAgentMutations(queryClient, agentsService).delete<T>());
}
