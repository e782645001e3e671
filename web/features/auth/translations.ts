// Texts of the sign-in screens: Russian (the interface's language), then English.

export const authRu = {
  login: {
    title: 'Для продолжения работы, авторизуйтесь через Velcor ID.',
    description:
      'Продолжая вход, вы подтверждаете согласие с <termsLink>Условиями использования</termsLink> и <privacyLink>Политикой конфиденциальности</privacyLink>.',
    button: 'Вход по Velcor ID',
    cancel: 'Отменить вход',
    logoAlt: 'Логотип Velcor',
    return: {
      pending: {
        mark: 'Завершение входа',
        heading: 'Завершаем вход…',
        text: 'Проверяем ответ от провайдера авторизации.',
      },
      success: {
        mark: 'Готово',
        heading: 'Готово',
        text: 'Можно закрыть эту вкладку и вернуться в Orlune.',
      },
      error: {
        mark: 'Ошибка',
        heading: 'Что-то пошло не так',
        text: 'Закройте вкладку и попробуйте снова',
      },
      closingIn: 'Вкладка закроется через {{seconds}} с',
      closing: 'Закрываем вкладку…',
    },
  },
};

export const authEn = {
  login: {
    title: 'To continue working, authorize through Velcor ID.',
    description:
      'By continuing to sign in, you confirm your agreement with <termsLink>Terms of Use</termsLink> and <privacyLink>Privacy Policy</privacyLink>.',
    button: 'Sign in with Velcor ID',
    cancel: 'Cancel sign-in',
    logoAlt: 'Velcor logo',
    return: {
      pending: {
        mark: 'Finishing sign-in',
        heading: 'Finishing sign-in…',
        text: 'Checking the answer of the identity provider.',
      },
      success: {
        mark: 'Done',
        heading: 'Done',
        text: 'You can close this tab and return to Orlune.',
      },
      error: {
        mark: 'Error',
        heading: 'Something went wrong',
        text: 'Close the tab and try again',
      },
      closingIn: 'The tab closes in {{seconds}} s',
      closing: 'Closing the tab…',
    },
  },
} satisfies typeof authRu;
