// The agent catalogue and its launch and creation dialogs: Russian texts, then English.

export const agentsRu = {
  catalog: {
    agentNotification: {
      ready: 'Агент «{{name}}» запущен',
      readyBody: 'Можно начинать чат',
      failed: 'Агент «{{name}}» не запустился',
      failedBody: 'Состояние: {{status}}',
    },
    title: 'Каталог агентов',
    search: {
      placeholder: 'Поиск агентов',
    },
    tabs: {
      catalog: 'Витрина агентов',
      user: 'Мои агенты',
    },
    actions: {
      launch: {
        mac: 'Запустить',
      },
      chat: {
        mac: 'В чат',
      },
    },
    noData: {
      title: 'Создайте первого агента',
      description: 'Создайте своего первого агента на платформе',
      button: 'Создать агента',
    },
    notFound: {
      title: 'Ничего не найдено',
      description: 'Нет агентов по вашему запросу. Попробуйте изменить запрос или фильтры.',
    },
    error: {
      title: 'Что-то пошло не так',
      description: 'Не удалось загрузить каталог. Попробуйте ещё раз.',
      button: 'Повторить',
    },
  },
  launchAlert: {
    title: 'Где запустить агента?',
    description:
      'В облаке агент не использует ресурсы вашего устройства. Локально агент работает на этом устройстве и требует установки.',
    buttons: {
      cloud: 'В облаке',
      local: 'Локально',
      cancel: 'Отмена',
    },
  },
  agentCreationModal: {
    cancel: 'Отмена',
    submit: 'Подключить',
    environments: 'Переменные окружения',
    fieldError: '{{field}}: {{message}}',
    fields: {
      required: 'Обязательно',
      secret: 'Секретный ключ',
    },
    noMcpServers: {
      description: 'MCP серверы настроены за вас. Можете пропустить этот шаг.',
    },
  },
};

export const agentsEn = {
  catalog: {
    agentNotification: {
      ready: 'Agent "{{name}}" is ready',
      readyBody: 'You can start a chat',
      failed: 'Agent "{{name}}" failed to launch',
      failedBody: 'Status: {{status}}',
    },
    title: 'Agents catalog',
    search: {
      placeholder: 'Search agents',
    },
    tabs: {
      catalog: 'Agents catalog',
      user: 'My agents',
    },
    actions: {
      launch: {
        mac: 'Launch',
      },
      chat: {
        mac: 'Chat',
      },
    },
    noData: {
      title: 'Create your first agent',
      description: 'Create your first agent on the platform',
      button: 'Create agent',
    },
    notFound: {
      title: 'Nothing found',
      description: 'No agents match your search. Try changing the query or filters.',
    },
    error: {
      title: 'Something went wrong',
      description: "We couldn't load the catalog. Please try again.",
      button: 'Try again',
    },
  },
  launchAlert: {
    title: 'Where to launch the agent?',
    description:
      "In the cloud the agent uses none of your device's resources. Locally it runs on this device and needs an installation.",
    buttons: {
      cloud: 'In the cloud',
      local: 'Locally',
      cancel: 'Cancel',
    },
  },
  agentCreationModal: {
    cancel: 'Cancel',
    submit: 'Connect',
    environments: 'Environment variables',
    fieldError: '{{field}}: {{message}}',
    fields: {
      required: 'Required',
      secret: 'Secret key',
    },
    noMcpServers: {
      description: 'MCP servers are configured for you. You can skip this step.',
    },
  },
} satisfies typeof agentsRu;
