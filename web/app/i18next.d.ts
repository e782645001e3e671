import type { ru } from './translations';

// Typed keys: `t` accepts only paths of the Russian tree, so a missing key fails the type check.
declare module 'i18next' {
  interface CustomTypeOptions {
    defaultNS: 'translation';
    resources: { translation: typeof ru };
  }
}
