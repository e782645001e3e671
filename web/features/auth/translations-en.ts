// The English texts of this area, loaded with the other English texts when first shown.
import type { authRu } from './translations';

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
