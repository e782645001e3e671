// MCP servers, the details dialog and the status names: the Russian texts;
// the English ones are in translations-en, loaded apart.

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

export { mcpEn } from './translations-en';
