// Agents that run on the user's device. This edition is built without them: their queries never
// run, and creating or deleting one fails at once without a request. The adapter that gives a
// local record the shape of a cloud agent is kept, so the agent page reads both the same way.
import { queryOptions } from '@tanstack/react-query';
import type { AgentDetail } from './records';
import { AGENT_REFETCH_MS } from './queries';

/** The build option: off in this edition. */
export const LOCAL_AGENTS_ENABLED = false;

export const LOCAL_AGENTS_UNAVAILABLE = 'Local agents are only available in enterprise builds';

export type LocalAgentStatus = 'Unknown' | 'Loading' | 'Error' | 'Available' | 'WarningAvailable';
export type LocalMcpStatus = 'Unknown' | 'Loading' | 'Error' | 'Available' | 'WaitForLaunch';

export interface LocalMcpServer {
  id: string;
  name: string;
  status?: LocalMcpStatus | string;
  environmentOptions?: unknown;
}

export interface LocalAgentRecord {
  id: string;
  name: string;
  description?: string;
  url?: string;
  status?: LocalAgentStatus | string;
  mcpServers?: LocalMcpServer[];
}

export interface LocalAgentsPage {
  items: LocalAgentRecord[];
  total: number;
}

/** A local agent's MCP server in the shape of a cloud agent's. */
export interface AdaptedMcpServer {
  id: string;
  mcpServerId: string;
  name: string;
  environmentOptions: unknown;
  status: string;
}

export interface AdaptedLocalAgent {
  agent: Omit<AgentDetail, 'mcpServers' | 'status'> & {
    status: string;
    mcpServers: AdaptedMcpServer[];
  };
}

export function localAgentStatus(status: string | undefined): string {
  if (status === 'Available' || status === 'WarningAvailable') return 'AGENT_STATUS_RUNNING';
  if (status === 'Error') return 'AGENT_STATUS_FAILED';
  return 'AGENT_STATUS_ON_LAUNCHING';
}

export function localMcpStatus(status: string | undefined): string {
  if (status === 'Available') return 'MCP_SERVER_STATUS_AVAILABLE';
  if (status === 'Error') return 'MCP_SERVER_STATUS_FAILED';
  if (status === 'Unknown' || status === 'WaitForLaunch') return 'MCP_SERVER_STATUS_UNKNOWN';
  return 'MCP_SERVER_STATUS_ON_LAUNCHING';
}

/** A local record in the shape of the agent detail answer; no agent gives nothing. */
export function adaptLocalAgent(
  local: LocalAgentRecord | null | undefined,
): AdaptedLocalAgent | undefined {
  if (!local) return undefined;
  return {
    agent: {
      id: local.id,
      name: local.name,
      ...(local.description !== undefined ? { description: local.description } : {}),
      publicUrl: typeof local.url === 'string' ? local.url.trim() : '',
      status: localAgentStatus(local.status),
      mcpServers: (local.mcpServers ?? []).map((server) => ({
        id: server.id,
        mcpServerId: server.id,
        name: server.name,
        environmentOptions: server.environmentOptions,
        status: localMcpStatus(server.status),
      })),
    },
  };
}

/** Local lists count `items` against `total`. */
export function nextLocalPageOffset(
  last: LocalAgentsPage,
  pages: LocalAgentsPage[],
): number | undefined {
  const loaded = pages.reduce((sum, page) => sum + page.items.length, 0);
  return loaded >= last.total || last.items.length === 0 ? undefined : loaded;
}

export const localAgentKeys = {
  list: (params: unknown) => ['LOCAL_AGENTS', 'list', params] as const,
  detail: (id: string) => ['LOCAL_AGENTS', 'detail', id] as const,
};

export const localAgentQueries = {
  /** Never runs in this edition and yields no agents. */
  list: (params: { limit: number; offset?: number }) =>
    queryOptions({
      queryKey: localAgentKeys.list(params),
      queryFn: (): Promise<LocalAgentsPage> => Promise.resolve({ items: [], total: 0 }),
      enabled: LOCAL_AGENTS_ENABLED,
    }),
  /** Yields no agent in this edition; polled every 5 s where enabled. */
  detail: (id: string) =>
    queryOptions({
      queryKey: localAgentKeys.detail(id),
      queryFn: (): Promise<AdaptedLocalAgent | null> => Promise.resolve(null),
      enabled: LOCAL_AGENTS_ENABLED && id !== '',
      refetchInterval: AGENT_REFETCH_MS,
    }),
};

/** Fails at once: no request is made. */
export const createLocalAgent: (agent: unknown) => Promise<never> = () =>
  Promise.reject(new Error(LOCAL_AGENTS_UNAVAILABLE));

/** Fails at once: no request is made. */
export const deleteLocalAgent: (id: string) => Promise<never> = () =>
  Promise.reject(new Error(LOCAL_AGENTS_UNAVAILABLE));
