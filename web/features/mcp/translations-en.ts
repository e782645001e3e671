// The English texts of this area, loaded with the other English texts when first shown.
import type { mcpRu } from './translations';

export const mcpEn = {
  mcpServers: {
    empty: 'This agent has no MCP servers',
  },
  mcpDetailsModal: {
    cancel: 'Cancel',
    submit: 'Ok',
    noEnvs: {
      description: 'No variables in MCP server',
    },
  },
  statuses: {
    mcpServer: {
      MCP_SERVER_STATUS_UNKNOWN: 'Unknown',
      MCP_SERVER_STATUS_ON_RESOURCE_ALLOCATION: 'Waiting for resource allocation',
      MCP_SERVER_STATUS_AVAILABLE: 'Available',
      MCP_SERVER_STATUS_IMAGE_UNAVAILABLE: 'Image unavailable',
      MCP_SERVER_STATUS_WAITING_FOR_SCRAPPING: 'Waiting for resources',
      MCP_SERVER_STATUS_ON_DELETION: 'Deleting',
      MCP_SERVER_STATUS_DELETED: 'Deleted',
      MCP_SERVER_STATUS_ON_SUSPENDING: 'Suspending',
      MCP_SERVER_STATUS_SUSPENDED: 'Suspended',
      MCP_SERVER_STATUS_FAILED: 'Failed',
      MCP_SERVER_STATUS_RUNNING: 'Running',
      MCP_SERVER_STATUS_COOLED: 'Cooled',
      MCP_SERVER_STATUS_ON_RESUMING: 'Resuming',
      MCP_SERVER_STATUS_ON_CREATION: 'Creating',
      MCP_SERVER_STATUS_ON_LAUNCHING: 'Launching',
      MCP_SERVER_STATUS_ON_UPDATING: 'Updating',
    },
  },
} satisfies typeof mcpRu;
