// Agent statuses: the service sets them, the client only sorts them into three classes.

export const AGENT_STATUSES = [
  'AGENT_STATUS_UNKNOWN',
  'AGENT_STATUS_RESOURCE_ALLOCATION',
  'AGENT_STATUS_PULLING',
  'AGENT_STATUS_RUNNING',
  'AGENT_STATUS_ON_SUSPENSION',
  'AGENT_STATUS_SUSPENDED',
  'AGENT_STATUS_ON_DELETION',
  'AGENT_STATUS_DELETED',
  'AGENT_STATUS_FAILED',
  'AGENT_STATUS_COOLED',
  'AGENT_STATUS_LLM_UNAVAILABLE',
  'AGENT_STATUS_TOOL_UNAVAILABLE',
  'AGENT_STATUS_IMAGE_UNAVAILABLE',
  'AGENT_STATUS_ON_RESUMING',
  'AGENT_STATUS_ON_CREATION',
  'AGENT_STATUS_ON_LAUNCHING',
  'AGENT_STATUS_ON_UPDATING',
] as const;

export type AgentStatus = (typeof AGENT_STATUSES)[number];

const READY_STATUSES: readonly string[] = ['AGENT_STATUS_RUNNING', 'AGENT_STATUS_COOLED'];

const LAUNCHING_STATUSES: readonly string[] = [
  'AGENT_STATUS_ON_CREATION',
  'AGENT_STATUS_ON_LAUNCHING',
  'AGENT_STATUS_RESOURCE_ALLOCATION',
  'AGENT_STATUS_PULLING',
];

/** The statuses the user's agent lists ask for, in the order they are sent. */
export const ACTIVE_AGENT_STATUSES: readonly AgentStatus[] = [
  'AGENT_STATUS_RUNNING',
  'AGENT_STATUS_COOLED',
  'AGENT_STATUS_ON_CREATION',
  'AGENT_STATUS_ON_LAUNCHING',
  'AGENT_STATUS_RESOURCE_ALLOCATION',
  'AGENT_STATUS_PULLING',
];

export type AgentStatusClass = 'ready' | 'launching' | 'unavailable';

/**
 * The class of an agent's status: ready (running, cooled or no status at all), launching (on its
 * way to running) or unavailable (every other status, unknown codes included). The agent page
 * applies it on every poll, so a page moves from launching to ready by itself.
 */
export function agentStatusClass(status: string | null | undefined): AgentStatusClass {
  if (status === undefined || status === null || status === '') return 'ready';
  if (READY_STATUSES.includes(status)) return 'ready';
  if (LAUNCHING_STATUSES.includes(status)) return 'launching';
  return 'unavailable';
}

export function isActiveAgentStatus(status: string | null | undefined): boolean {
  return agentStatusClass(status) !== 'unavailable';
}
