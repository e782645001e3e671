// The MCP server status: a label and a colour for every code; the client never changes it.
import type { TFunction, i18n as I18n } from 'i18next';
import type { AccentName } from '@/components/ui';

export const MCP_STATUS_COLOURS = {
  MCP_SERVER_STATUS_UNKNOWN: 'gray',
  MCP_SERVER_STATUS_ON_RESOURCE_ALLOCATION: 'blue',
  MCP_SERVER_STATUS_AVAILABLE: 'green',
  MCP_SERVER_STATUS_IMAGE_UNAVAILABLE: 'red',
  MCP_SERVER_STATUS_WAITING_FOR_SCRAPPING: 'blue',
  MCP_SERVER_STATUS_ON_DELETION: 'gray',
  MCP_SERVER_STATUS_DELETED: 'gray',
  MCP_SERVER_STATUS_ON_SUSPENDING: 'gray',
  MCP_SERVER_STATUS_SUSPENDED: 'gray',
  MCP_SERVER_STATUS_FAILED: 'red',
  MCP_SERVER_STATUS_RUNNING: 'green',
  MCP_SERVER_STATUS_COOLED: 'indigo',
  MCP_SERVER_STATUS_ON_RESUMING: 'blue',
  MCP_SERVER_STATUS_ON_CREATION: 'blue',
  MCP_SERVER_STATUS_ON_LAUNCHING: 'blue',
  MCP_SERVER_STATUS_ON_UPDATING: 'blue',
} as const satisfies Record<string, AccentName>;

export type McpServerStatus = keyof typeof MCP_STATUS_COLOURS;

export interface McpStatusView {
  label: string;
  color: AccentName;
}

const UNKNOWN: McpServerStatus = 'MCP_SERVER_STATUS_UNKNOWN';

function isKnown(code: string): code is McpServerStatus {
  return Object.prototype.hasOwnProperty.call(MCP_STATUS_COLOURS, code);
}

/**
 * The label of `statuses.mcpServer.<code>` in the current language and the code's colour; a code
 * the resources do not hold, or none, reads as unknown in gray.
 */
export function mcpStatusView(
  code: string | null | undefined,
  i18n: Pick<I18n, 'exists'>,
  t: TFunction,
): McpStatusView {
  const status = code ? code : UNKNOWN;
  const known = isKnown(status) && i18n.exists(`statuses.mcpServer.${status}`);
  const shown: McpServerStatus = known ? status : UNKNOWN;
  return { label: t(`statuses.mcpServer.${shown}`), color: MCP_STATUS_COLOURS[shown] };
}
