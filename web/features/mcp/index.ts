// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export { McpDetailsDialog, SECRET_MASK } from './mcp-details-dialog';
export {
  createMcpService,
  mcpKeys,
  mcpServerQuery,
  mcpService,
  mcpVariableRows,
  parseMcpServer,
  useMcpServer,
  type McpServerRecord,
  type McpVariableRow,
} from './mcp-service';
export {
  MCP_STATUS_COLOURS,
  mcpStatusView,
  type McpServerStatus,
  type McpStatusView,
} from './mcp-status';
export { McpStatusLine } from './mcp-status-line';
export { ToolsTab, type ToolsTabServer } from './tools-tab';
export { mcpEn, mcpRu } from './translations';
