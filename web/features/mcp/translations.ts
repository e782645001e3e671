// MCP servers, the details dialog and the status names: Russian texts, then English.

export const mcpRu = {
  mcpServers: {
    empty: 'У этого агента нет MCP серверов',
  },
  mcpDetailsModal: {
    cancel: 'Отмена',
    submit: 'Ок',
    noEnvs: {
      description: 'Нет переменных в MCP сервере',
    },
  },
  statuses: {
    mcpServer: {
      MCP_SERVER_STATUS_UNKNOWN: 'Неизвестно',
      MCP_SERVER_STATUS_ON_RESOURCE_ALLOCATION: 'Ожидание выделения ресурсов',
      MCP_SERVER_STATUS_AVAILABLE: 'Подключен',
      MCP_SERVER_STATUS_IMAGE_UNAVAILABLE: 'Образ недоступен',
      MCP_SERVER_STATUS_WAITING_FOR_SCRAPPING: 'Ожидание ресурсов',
      MCP_SERVER_STATUS_ON_DELETION: 'Удаляется',
      MCP_SERVER_STATUS_DELETED: 'Удален',
      MCP_SERVER_STATUS_ON_SUSPENDING: 'Останавливается',
      MCP_SERVER_STATUS_SUSPENDED: 'Остановлен',
      MCP_SERVER_STATUS_FAILED: 'Ошибка',
      MCP_SERVER_STATUS_RUNNING: 'Подключен',
      MCP_SERVER_STATUS_COOLED: 'Подключен',
      MCP_SERVER_STATUS_ON_RESUMING: 'Возобновляется',
      MCP_SERVER_STATUS_ON_CREATION: 'Создается',
      MCP_SERVER_STATUS_ON_LAUNCHING: 'Запускается',
      MCP_SERVER_STATUS_ON_UPDATING: 'Обновляется',
    },
  },
};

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
