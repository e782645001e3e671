// The agent catalogue and its launch and creation dialogs: the Russian texts;
// the English ones are in translations-en, loaded apart.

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

export { agentsEn } from './translations-en';
