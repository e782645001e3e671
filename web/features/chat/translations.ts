// Texts of the chat screen: Russian, the interface's first language;
// the English ones are in translations-en, loaded apart.

export const chatRu = {
  chat: {
    export: {
      action: 'Экспорт в Markdown',
      menu: 'Действия с чатом',
      dialogTitle: 'Сохранить чат',
      failed: 'Не удалось сохранить чат',
      user: 'Пользователь',
      assistant: 'Агент',
      reasoning: 'Ход рассуждений',
      tool: 'Инструмент',
      attachments: 'Вложения',
      error: 'Ошибка',
    },
    notification: {
      replied: 'Ответ в чате «{{chat}}»',
      failed: 'Ошибка в чате «{{chat}}»',
    },
    copy: 'Копировать',
    copied: 'Скопировано',
    codeBlock: {
      copy: 'Копировать код',
    },
    jumpToLatest: 'К последнему сообщению',
    newChat: 'Новый чат',
    empty: {
      greeting: 'Здравствуйте, я {{name}}',
      invite: 'Чем могу помочь?',
    },
    input: {
      placeholder: 'Спросите агента',
      settings: 'Настройки ввода',
      attach: 'Прикрепить файлы',
      send: 'Отправить',
      dropFiles: 'Отпустите, чтобы прикрепить файлы',
      pastedPicture: 'Вставленное изображение',
      refused: {
        folder: '«{{name}}» — папка, а прикрепить можно только файлы',
        tooLarge: '«{{name}}» больше 100 МБ, такой файл не прикрепить',
        failed: 'Не удалось прикрепить «{{name}}»: {{message}}',
      },
    },
    stop: 'Остановить',
    approval: {
      choices: 'Варианты ответа',
    },
    announce: {
      started: 'Агент начал отвечать',
      finished: 'Ответ готов',
      failed: 'Ответ не удался: {{message}}',
      stopped: 'Ответ остановлен',
    },
    messages: 'Сообщения',
    reasoningRegion: 'Рассуждения агента',
    messageUnavailable: 'Это сообщение не удаётся показать',
    image: {
      fromHost: 'Картинка с {{host}}',
      show: 'Показать',
      load: 'Загрузить картинку с {{host}}',
      blocked: 'Картинка не показана',
    },
    stopped: {
      note: 'Ответ остановлен',
      notConfirmed: 'Агент не подтвердил остановку и может продолжать работу: {{reason}}',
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
};

export { chatEn } from './translations-en';
