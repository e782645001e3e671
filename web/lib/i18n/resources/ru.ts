/** The Russian texts every area shares: the language of the interface and the fallback. */
export const ru = {
  developedBy: 'Developed by Velcor',
  labels: {
    details: 'Подробнее',
    delete: 'Удалить',
    connect: 'Подключить',
    cancel: 'Отмена',
    clear: 'Очистить',
    code: 'Код ({{language}})',
  },
  common: {
    retry: 'Повторить',
    name: 'Название',
    removeAttachment: 'Убрать вложение',
    notFound: {
      title: '404: Такой страницы нет.',
      message: 'Такой страницы нет.',
    },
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
  tool: {
    status: {
      error: 'Ошибка',
      completed: 'Завершено',
      running: 'Выполняется',
    },
    output: 'Результат инструмента {{name}}',
  },
  errors: {
    screenUnavailable: 'Этот экран не удаётся показать',
    appUnavailable: 'Приложение не удаётся показать',
    back: 'Назад',
    reload: 'Перезагрузить',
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
};
