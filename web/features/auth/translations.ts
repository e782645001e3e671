// Texts of the sign-in screens: Russian (the interface's language), then English.

export const authRu = {
  login: {
    title: 'Для продолжения работы, авторизуйтесь через Velcor ID.',
    description:
      'Продолжая вход, вы подтверждаете согласие с <termsLink>Условиями использования</termsLink> и <privacyLink>Политикой конфиденциальности</privacyLink>.',
    button: 'Вход по Velcor ID',
    cancel: 'Отменить вход',
  },
};

export const authEn = {
  login: {
    title: 'To continue working, authorize through Velcor ID.',
    description:
      'By continuing to sign in, you confirm your agreement with <termsLink>Terms of Use</termsLink> and <privacyLink>Privacy Policy</privacyLink>.',
    button: 'Sign in with Velcor ID',
    cancel: 'Cancel sign-in',
  },
} satisfies typeof authRu;
