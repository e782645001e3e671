// Texts of the sign-in screens: Russian, the interface's first language;
// the English ones are in translations-en, loaded apart.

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

export { authEn } from './translations-en';
