import i18next, { type i18n, type Resource } from 'i18next';
import { initReactI18next } from 'react-i18next';

export type Language = 'ru' | 'en';

export const LANGUAGE: Language = 'ru';

/**
 * Initialises the translation library once per page, synchronously, with the
 * given trees; Russian is the fallback. The interface offers no language switch.
 */
export function initTranslations(resources: Resource, language: Language = LANGUAGE): i18n {
  if (!i18next.isInitialized) {
    void i18next.use(initReactI18next).init({
      resources,
      lng: language,
      fallbackLng: 'ru',
      defaultNS: 'translation',
      initAsync: false,
      interpolation: { escapeValue: false },
      react: { useSuspense: false },
    });
  }
  return i18next;
}

export { i18next };
