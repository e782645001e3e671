// The agents service's records as this client reads them. Every answer is checked member by
// member: a member of the wrong type reads as missing, and list entries without an id are dropped.

export type UnknownRecord = Record<string, unknown>;

export function isRecord(value: unknown): value is UnknownRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** A non-empty id, or nothing. */
export function entryId(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** One variable that an agent or MCP server of the catalogue needs. */
export interface EnvironmentOption {
  defaultValue: string;
  isRequired: boolean;
  description: string;
}

export interface EnvironmentOptions {
  rawEnvs: Record<string, EnvironmentOption>;
  secretEnvs: Record<string, EnvironmentOption>;
}

function parseEnvironmentMap(value: unknown): Record<string, EnvironmentOption> {
  if (!isRecord(value)) return {};
  const result: Record<string, EnvironmentOption> = {};
  for (const [name, option] of Object.entries(value)) {
    const record = isRecord(option) ? option : {};
    Object.defineProperty(result, name, {
      value: {
        defaultValue: text(record.defaultValue),
        isRequired: record.isRequired === true,
        description: text(record.description),
      },
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return result;
}

export function parseEnvironmentOptions(value: unknown): EnvironmentOptions | undefined {
  if (!isRecord(value)) return undefined;
  return {
    rawEnvs: parseEnvironmentMap(value.rawEnvs),
    secretEnvs: parseEnvironmentMap(value.secretEnvs),
  };
}

export interface McpTool {
  name: string;
}

/** An MCP server that comes with a catalogue entry. */
export interface PredefinedMcpServer {
  id: string;
  name: string;
  previewDescription: string;
  environmentOptions: EnvironmentOptions | undefined;
  exposedPorts: unknown[];
  tools: McpTool[];
}

/** A catalogue (marketplace) entry; the list gives the summary members, the detail all of them. */
export interface PredefinedAgent {
  id: string;
  name: string;
  labelName: string | undefined;
  previewDescription: string;
  orluneLogoUri: string | undefined;
  environmentOptions: EnvironmentOptions | undefined;
  recommendedSystemPrompt: string | undefined;
  exposedPorts: unknown[] | undefined;
  mcpServers: PredefinedMcpServer[];
}

function parsePredefinedMcpServer(value: unknown): PredefinedMcpServer | undefined {
  if (!isRecord(value)) return undefined;
  return {
    id: text(value.id),
    name: text(value.name),
    previewDescription: text(value.previewDescription),
    environmentOptions: parseEnvironmentOptions(value.environmentOptions),
    exposedPorts: list(value.exposedPorts),
    tools: list(value.tools).map((tool) => ({ name: isRecord(tool) ? text(tool.name) : '' })),
  };
}

export function parsePredefinedAgent(value: unknown): PredefinedAgent | undefined {
  if (!isRecord(value)) return undefined;
  const id = entryId(value.id);
  if (id === undefined) return undefined;
  return {
    id,
    name: text(value.name),
    labelName: optionalText(value.labelName),
    previewDescription: text(value.previewDescription),
    orluneLogoUri: optionalText(value.orluneLogoUri),
    environmentOptions: parseEnvironmentOptions(value.environmentOptions),
    recommendedSystemPrompt: optionalText(value.recommendedSystemPrompt),
    exposedPorts: Array.isArray(value.exposedPorts) ? value.exposedPorts : undefined,
    mcpServers: list(value.mcpServers).flatMap((server) => {
      const parsed = parsePredefinedMcpServer(server);
      return parsed ? [parsed] : [];
    }),
  };
}

/** The title shown for a catalogue entry: its label, or its technical name when that is empty. */
export function predefinedAgentTitle(agent: Pick<PredefinedAgent, 'labelName' | 'name'>): string {
  return agent.labelName ? agent.labelName : agent.name;
}

/** An entry of the user's agent list. */
export interface AgentListEntry {
  id: string;
  name: string;
  description: string;
}

export function parseAgentListEntry(value: unknown): AgentListEntry | undefined {
  if (!isRecord(value)) return undefined;
  const id = entryId(value.id);
  if (id === undefined) return undefined;
  return { id, name: text(value.name), description: text(value.description) };
}

/** An MCP server of a user's agent. */
export interface AgentMcpServer {
  mcpServerId: string | undefined;
  name: string;
  status: string | undefined;
}

/** The user's agent as the detail request gives it. */
export interface AgentDetail {
  id: string;
  name: string;
  description?: string;
  publicUrl: string;
  status: string | undefined;
  mcpServers: AgentMcpServer[];
}

export function parseAgentDetail(value: unknown): AgentDetail | undefined {
  if (!isRecord(value)) return undefined;
  const id = entryId(value.id);
  if (id === undefined) return undefined;
  const description = optionalText(value.description);
  const status = optionalText(value.status);
  return {
    id,
    name: text(value.name),
    ...(description !== undefined ? { description } : {}),
    publicUrl: text(value.publicUrl),
    status: status === '' ? undefined : status,
    mcpServers: list(value.mcpServers).flatMap((server) => {
      if (!isRecord(server)) return [];
      return [
        {
          mcpServerId: entryId(server.mcpServerId),
          name: text(server.name),
          status: optionalText(server.status),
        },
      ];
    }),
  };
}

/** One page of a paged list: the shown entries, how many the service sent, and its total. */
export interface AgentsPage<T> {
  data: T[];
  /** Entries in the answer before those without an id were dropped; paging counts these. */
  received: number;
  total: number;
}

export function parsePage<T>(
  value: unknown,
  parse: (entry: unknown) => T | undefined,
): AgentsPage<T> {
  const entries = isRecord(value) ? list(value.data) : [];
  const data = entries.flatMap((entry) => {
    const parsed = parse(entry);
    return parsed === undefined ? [] : [parsed];
  });
  const total =
    isRecord(value) && typeof value.total === 'number' && Number.isFinite(value.total)
      ? Math.max(0, Math.trunc(value.total))
      : entries.length;
  return { data, received: entries.length, total };
}

/** A secret of the project's secrets service. */
export interface SecretVersion {
  id: string;
  state: string;
}

export interface SecretRecord {
  id: string;
  name: string;
  primary: SecretVersion | undefined;
}

export function parseSecret(value: unknown): SecretRecord | undefined {
  if (!isRecord(value)) return undefined;
  const id = entryId(value.id);
  if (id === undefined) return undefined;
  const primary = isRecord(value.primary) ? value.primary : undefined;
  return {
    id,
    name: text(value.name),
    primary:
      primary && entryId(primary.id) !== undefined
        ? { id: text(primary.id), state: text(primary.state) || 'ENABLED' }
        : undefined,
  };
}
