import i18next, { type i18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { en } from './resources/en';
import { ru } from './resources/ru';

export type Language = 'ru' | 'en';

export const LANGUAGE: Language = 'ru';

export const resources = {
  ru: { translation: ru },
  en: { translation: en },
} as const;

/**
 * Initialises the translation library once per page, synchronously, with both
 * trees; Russian is the fallback. The interface offers no language switch.
 */
export function initI18n(language: Language = LANGUAGE): i18n {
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
