// Texts of the settings screens: Russian, the interface's first language;
// the English ones are in translations-en, loaded apart.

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

export { settingsEn } from './translations-en';
