// One MCP server of the agents service, within the current project.
import { queryOptions, useQuery } from '@tanstack/react-query';
import { agentsClient, getProjectContext, projectPath, type RestClientInstance } from '@/lib/rest';

export interface McpSecretRef {
  id: string;
  version: string;
}

export interface McpServerRecord {
  name: string;
  status: string | undefined;
  rawEnvs: Record<string, string>;
  secretEnvs: Record<string, McpSecretRef>;
}

/** One variable as the details dialog shows it. */
export type McpVariableRow =
  | { kind: 'raw'; name: string; value: string }
  | { kind: 'secret'; name: string; value: string; version: { id: string; state: 'ENABLED' } };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function entries(value: unknown): [string, unknown][] {
  return isRecord(value) ? Object.entries(value) : [];
}

export function parseMcpServer(value: unknown): McpServerRecord | undefined {
  if (!isRecord(value)) return undefined;
  const options = isRecord(value.environmentOptions) ? value.environmentOptions : {};
  const rawEnvs = new Map<string, string>();
  for (const [name, raw] of entries(options.rawEnvs)) {
    rawEnvs.set(name, typeof raw === 'string' ? raw : isRecord(raw) ? text(raw.defaultValue) : '');
  }
  const secretEnvs = new Map<string, McpSecretRef>();
  for (const [name, secret] of entries(options.secretEnvs)) {
    secretEnvs.set(name, {
      id: isRecord(secret) ? text(secret.id) : '',
      version: isRecord(secret) ? text(secret.version) : '',
    });
  }
  return {
    name: text(value.name),
    status: typeof value.status === 'string' ? value.status : undefined,
    rawEnvs: Object.fromEntries(rawEnvs),
    secretEnvs: Object.fromEntries(secretEnvs),
  };
}

/** The display rows of a server's variables: raw rows first, then secret rows. */
export function mcpVariableRows(server: McpServerRecord): McpVariableRow[] {
  return [
    ...Object.entries(server.rawEnvs).map(([name, value]): McpVariableRow => ({
      kind: 'raw',
      name,
      value,
    })),
    ...Object.entries(server.secretEnvs).map(([name, secret]): McpVariableRow => ({
      kind: 'secret',
      name,
      value: secret.id,
      version: { id: secret.version, state: 'ENABLED' },
    })),
  ];
}

export interface McpServiceOptions {
  client?: RestClientInstance;
  readProjectId?: (signal?: AbortSignal) => Promise<string>;
}

export function createMcpService(options: McpServiceOptions = {}) {
  const client = options.client ?? agentsClient;
  const readProjectId =
    options.readProjectId ?? (async () => (await getProjectContext()).lastProjectId);
  return {
    /** The response object; its `mcpServer` is the record, or nothing when it has none. */
    async getMcpServer(id: string, signal?: AbortSignal): Promise<{ mcpServer?: McpServerRecord }> {
      const url = projectPath(
        'getMcpServer',
        await readProjectId(signal),
        `/mcpServers/${encodeURIComponent(id)}`,
      );
      const { data } = await client.get({ url, ...(signal ? { signal } : {}) });
      const mcpServer = isRecord(data) ? parseMcpServer(data.mcpServer) : undefined;
      return mcpServer ? { mcpServer } : {};
    },
  };
}

export type McpService = ReturnType<typeof createMcpService>;

export const mcpService: McpService = createMcpService();

export const mcpKeys = {
  server: (id: string) => ['GET_MCP_SERVER', id] as const,
};

/** Read only while an id is given; never polled. */
export function mcpServerQuery(id: string | undefined, service: McpService = mcpService) {
  return queryOptions({
    queryKey: mcpKeys.server(id ?? ''),
    queryFn: ({ signal }) => service.getMcpServer(id ?? '', signal),
    enabled: id !== undefined && id !== '',
  });
}

export function useMcpServer(id: string | undefined) {
  return useQuery(mcpServerQuery(id));
}
