// The agents service of the console API (agents and the marketplace) and the project's secrets,
// each request within the current project, read afresh before every call.
import {
  agentsClient,
  getProjectContext,
  projectPath,
  requireProjectId,
  secretsClient,
  type RestClientInstance,
} from '@/lib/rest';
import {
  isRecord,
  parseAgentDetail,
  parseAgentListEntry,
  parsePage,
  parsePredefinedAgent,
  parseSecret,
  type AgentDetail,
  type AgentListEntry,
  type AgentsPage,
  type PredefinedAgent,
  type SecretRecord,
} from './records';
import { ACTIVE_AGENT_STATUSES } from './status';

export interface PageParams {
  offset: number;
  limit: number;
  /** The search text; left out of the request when not given. */
  search?: string | undefined;
}

export interface AgentsService {
  /** The user's agents with an active status. */
  getUserAgents(params: PageParams, signal?: AbortSignal): Promise<AgentsPage<AgentListEntry>>;
  /** The user's agent, or nothing when the answer carries none. */
  getAgent(id: string, signal?: AbortSignal): Promise<AgentDetail | undefined>;
  /** Creates an agent and gives the id of the new one. */
  createAgent(body: unknown): Promise<string>;
  deleteAgent(id: string): Promise<void>;
  /** The catalogue; the search text is sent as `name`, empty when none. */
  getCatalogAgents(params: PageParams, signal?: AbortSignal): Promise<AgentsPage<PredefinedAgent>>;
  /** A catalogue entry with its variables and MCP servers, or nothing when the answer has none. */
  getCatalogAgent(id: string, signal?: AbortSignal): Promise<PredefinedAgent | undefined>;
  /** The project's secrets (an empty list when the answer has none). */
  getSecrets(signal?: AbortSignal): Promise<SecretRecord[]>;
}

export interface AgentsServiceOptions {
  client?: RestClientInstance;
  secrets?: RestClientInstance;
  /** The current project id, read before every call. */
  readProjectId?: (signal?: AbortSignal) => Promise<string>;
}

export const CREATE_WITHOUT_ID = 'createAgent: the service answered without the new agent id';

async function currentProjectId(): Promise<string> {
  return (await getProjectContext()).lastProjectId;
}

const segment = encodeURIComponent;

function signalOption(signal: AbortSignal | undefined): { signal?: AbortSignal } {
  return signal ? { signal } : {};
}

export function createAgentsService(options: AgentsServiceOptions = {}): AgentsService {
  const client = options.client ?? agentsClient;
  const secrets = options.secrets ?? secretsClient;
  const readProjectId = options.readProjectId ?? currentProjectId;

  async function path(operation: string, rest: string, signal?: AbortSignal): Promise<string> {
    return projectPath(operation, await readProjectId(signal), rest);
  }

  return {
    async getUserAgents({ offset, limit, search }, signal) {
      const url = await path('getUserAgents', '/agents', signal);
      const params: Record<string, unknown> = { offset, limit };
      if (search !== undefined) params.search = search;
      params.statuses = [...ACTIVE_AGENT_STATUSES];
      const { data } = await client.get({ url, params, ...signalOption(signal) });
      return parsePage(data, parseAgentListEntry);
    },

    async getAgent(id, signal) {
      const url = await path('getAgent', `/agents/${segment(id)}`, signal);
      const { data } = await client.get({ url, ...signalOption(signal) });
      return isRecord(data) ? parseAgentDetail(data.agent) : undefined;
    },

    async createAgent(body) {
      const url = await path('createAgent', '/agents');
      const { data } = await client.post({ url, body });
      const agentId = isRecord(data) ? data.agentId : undefined;
      if (typeof agentId !== 'string' || agentId === '') throw new Error(CREATE_WITHOUT_ID);
      return agentId;
    },

    async deleteAgent(id) {
      const url = await path('deleteAgent', `/agents/${segment(id)}`);
      await client.delete({ url });
    },

    async getCatalogAgents({ offset, limit, search }, signal) {
      const url = await path('getCatalogAgents', '/marketplace/agents', signal);
      const params = { offset, limit, name: search ?? '' };
      const { data } = await client.get({ url, params, ...signalOption(signal) });
      return parsePage(data, parsePredefinedAgent);
    },

    async getCatalogAgent(id, signal) {
      const url = await path('getCatalogAgent', `/marketplace/agents/${segment(id)}`, signal);
      const { data } = await client.get({ url, ...signalOption(signal) });
      return isRecord(data) ? parsePredefinedAgent(data.predefinedAgent) : undefined;
    },

    async getSecrets(signal) {
      const projectId = requireProjectId('getSecrets', await readProjectId(signal));
      const { data } = await secrets.get({
        url: '/secret/',
        params: { projectId, depth: -1 },
        ...signalOption(signal),
      });
      const list = isRecord(data) && Array.isArray(data.secrets) ? data.secrets : [];
      return list.flatMap((entry) => {
        const secret = parseSecret(entry);
        return secret ? [secret] : [];
      });
    },
  };
}

/** The service of the page, on the shared console API clients. */
export const agentsService: AgentsService = createAgentsService();
