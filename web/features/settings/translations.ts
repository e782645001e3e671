// Texts of the settings screens: Russian (the interface's language), then English.

export const settingsRu = {
  settings: {
    title: 'Настройки',
    open: 'Открыть настройки',
    openProfile: '{{name}} — открыть настройки',
    shortcuts: {
      title: 'Сочетания клавиш',
      newChat: 'Новый чат с этим агентом',
      searchChats: 'Поиск по чатам',
      settings: 'Настройки',
      focusInput: 'Перейти к полю сообщения',
      stopReply: 'Остановить ответ',
    },
    back: 'Назад',
    forward: 'Вперёд',
    items: {
      integrations: {
        label: 'Интеграции',
        description: 'Агенты и MCP серверы на этом устройстве',
      },
      decoration: 'Оформление',
      tactileFeedback: 'Тактильный отклик',
      tactileFeedbackNote: 'Работает там, где устройство это поддерживает',
      spelling: 'Исправлять орфографию',
      language: 'Язык',
      notifications: 'Уведомления',
      reportProblem: 'Сообщить о проблеме',
      logout: 'Выйти',
    },
    integrations: {
      noData: {
        title: 'Нет интеграций',
        description: 'Запустите локального агента, чтобы настроить его интеграции',
      },
      mcpNoData: {
        title: 'Нет MCP серверов',
        description: 'У этого агента нет подключённых MCP серверов',
      },
      agents: {
        title: 'Агенты',
        description: 'Локальные агенты и их настройки',
      },
      mcpServers: {
        title: 'MCP серверы',
        description: 'Серверы инструментов, подключённые к агентам',
      },
    },
    decoration: {
      decorationItems: {
        light: 'Светлый',
        dark: 'Тёмный',
      },
      themePreview: {
        first: 'Тест темы',
        second: 'Готово',
        third: 'Супер',
      },
      auto: 'Автоматически',
      textSize: 'Размер текста',
      boldFont: 'Жирный шрифт',
      resetFontSettings: 'Сброс текстовых настроек',
      resetButton: 'Сбросить',
      textPreview: {
        userMessage: 'Смотрим, как это выглядит',
        assistantMessage: 'Видно все четко, можно продолжать',
      },
    },
    language: {
      system: 'Как в системе',
      ru: 'Русский',
      en: 'English',
    },
    notifications: {
      newMessage: 'Новые сообщения',
      system: 'Системные оповещения',
      errorsAndWarnings: 'Ошибки и предупреждения',
    },
  },
};

export const settingsEn = {
  settings: {
    title: 'Settings',
    open: 'Open settings',
    openProfile: '{{name}} — open settings',
    shortcuts: {
      title: 'Keyboard shortcuts',
      newChat: 'New chat with this agent',
      searchChats: 'Search chats',
      settings: 'Settings',
      focusInput: 'Go to the message field',
      stopReply: 'Stop the reply',
    },
    back: 'Back',
    forward: 'Forward',
    items: {
      integrations: {
        label: 'Integrations',
        description: 'Agents and MCP servers on this device',
      },
      decoration: 'Decoration',
      tactileFeedback: 'Tactile feedback',
      tactileFeedbackNote: 'Works where the device supports it',
      spelling: 'Spelling',
      language: 'Language',
      notifications: 'Notifications',
      reportProblem: 'Report a problem',
      logout: 'Logout',
    },
    integrations: {
      noData: {
        title: 'No integrations',
        description: 'Launch a local agent to set up its integrations',
      },
      mcpNoData: {
        title: 'No MCP servers',
        description: 'This agent has no connected MCP servers',
      },
      agents: {
        title: 'Agents',
        description: 'Local agents and their settings',
      },
      mcpServers: {
        title: 'MCP servers',
        description: 'Tool servers connected to the agents',
      },
    },
    decoration: {
      decorationItems: {
        light: 'Light',
        dark: 'Dark',
      },
      themePreview: {
        first: 'Theme test',
        second: 'Done',
        third: 'Super',
      },
      auto: 'Automatically',
      textSize: 'Text size',
      boldFont: 'Bold font',
      resetFontSettings: 'Reset font settings',
      resetButton: 'Reset',
      textPreview: {
        userMessage: 'Looking at how it looks',
        assistantMessage: 'Everything is clear, we can continue',
      },
    },
    language: {
      system: 'As on the system',
      ru: 'Русский',
      en: 'English',
    },
    notifications: {
      newMessage: 'New messages',
      system: 'System notifications',
      errorsAndWarnings: 'Errors and warnings',
    },
  },
} satisfies typeof settingsRu;
