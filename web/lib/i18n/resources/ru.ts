/** The Russian texts: the language of the interface and the fallback. */
export const ru = {
  developedBy: 'Developed by Velcor',
  login: {
    title: 'Для продолжения работы, авторизуйтесь через Velcor ID.',
    description:
      'Продолжая вход, вы подтверждаете согласие с <termsLink>Условиями использования</termsLink> и <privacyLink>Политикой конфиденциальности</privacyLink>.',
    button: 'Вход по Velcor ID',
  },
  labels: {
    details: 'Подробнее',
    delete: 'Удалить',
    connect: 'Подключить',
    cancel: 'Отмена',
  },
  confirm: {
    deleteAgent: {
      title: 'Удалить агента?',
      message: 'Агент «{{name}}» и все связанные чаты будут удалены.',
    },
    deleteChat: {
      title: 'Удалить чат?',
      message: 'Чат «{{name}}» и его история будут удалены.',
    },
    logout: {
      title: 'Выйти из аккаунта?',
      message: 'Вы выйдете из Velcor и вернётесь на экран входа.',
    },
  },
  sidebar: {
    toggle: {
      expand: 'Показать боковую панель',
    },
    search: {
      placeholder: 'Поиск по чатам',
    },
    items: {
      catalog: 'Каталог агентов',
      showMore: 'Показать больше',
      showLess: 'Скрыть',
    },
    chats: {
      label: 'Ваши чаты',
      menu: {
        rename: 'Переименовать',
        delete: 'Удалить',
      },
    },
    showMore: 'Показать больше',
    showLess: 'Скрыть',
  },
  searchChats: {
    sections: {
      today: 'Сегодня',
      yesterday: 'Вчера',
      unknownDate: 'Без даты',
    },
    loading: 'Загрузка…',
    empty: 'Чаты не найдены',
  },
  catalog: {
    title: 'Каталог агентов',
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
  settings: {
    title: 'Настройки',
    open: 'Открыть настройки',
    items: {
      integrations: {
        label: 'Интеграции',
        description: 'Агенты и MCP серверы на этом устройстве',
      },
      decoration: 'Оформление',
      tactileFeedback: 'Тактильный отклик',
      spelling: 'Исправлять орфографию',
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
    notifications: {
      newMessage: 'Новые сообщения',
      system: 'Системные оповещения',
      errorsAndWarnings: 'Ошибки и предупреждения',
    },
  },
  chat: {
    copy: 'Копировать',
    copied: 'Скопировано',
    newChat: 'Новый чат',
    empty: {
      greeting: 'Здравствуйте, я {{name}}',
      invite: 'Чем могу помочь?',
    },
    input: {
      placeholder: 'Спросите агента',
      settings: 'Настройки ввода',
    },
    agentUnavailable: 'Агент недоступен',
    agentLaunching: 'Агент запускается',
    noChats: {
      title: 'Здесь появятся чаты',
      description: 'Начните диалог с агентом, чтобы увидеть историю общения',
    },
    localNeedSetting: {
      title: 'Настройте агента',
      description: 'Перед запуском локального агента его нужно настроить',
    },
    reasoning: {
      thinking: 'Думаю',
      thoughtSeconds: 'Думал {{seconds}} сек.',
      thoughtPast: 'Думал',
    },
    listTabs: {
      chats: 'Чаты',
      tools: 'Инструменты',
      settings: 'Настройки',
    },
    regeneration: {
      versionLabel: '{{current}} из {{total}}',
      previousVersion: 'Предыдущая версия',
      nextVersion: 'Следующая версия',
    },
    settings: {
      toolCalling: {
        title: 'Вызовы инструментов',
        description:
          'Отображает инструменты, которые агент использует при выполнении запроса. Детали доступны в раскрывающемся блоке.',
      },
      answerLogic: {
        title: 'Логика ответа',
        description:
          'Отображает процесс формирования ответа. Во время генерации раскрывается автоматически, затем сворачивается.',
      },
    },
  },
  modals: {
    deleteChat: {
      title: 'Удалить чат?',
      description: 'Это действие нельзя отменить. Все сообщения будут удалены навсегда.',
      cancel: 'Отмена',
      delete: 'Удалить',
    },
  },
  tool: {
    status: {
      error: 'Ошибка',
      completed: 'Завершено',
      running: 'Выполняется',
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
    fields: {
      required: 'Обязательно',
      secret: 'Секретный ключ',
    },
    noMcpServers: {
      description: 'MCP серверы настроены за вас. Можете пропустить этот шаг.',
    },
  },
  mcpDetailsModal: {
    cancel: 'Отмена',
    submit: 'Ок',
    noEnvs: {
      description: 'Нет переменных в MCP сервере',
    },
  },
  validations: {
    required: 'Обязательное поле',
    noLessThatsymbols: 'Не менее {{value}} символов',
    environment: {
      invalid:
        'Имя переменной может содержать латинские буквы, цифры и нижнее подчеркивание. Начинаться должно с буквы или нижнего подчеркивания. Длина не больше 253 символов.',
      uniqueness: 'Ключ должен быть уникальным',
      requiredIfKey: 'Обязательное поле при выборе ключа',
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
