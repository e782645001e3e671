import i18next, { type i18n, type Resource } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { markDocumentLanguage, type Language } from './language';

export {
  LANGUAGE_PREFERENCES,
  applyLanguage,
  languageOfLocale,
  resolveLanguage,
  systemLanguage,
  type Language,
  type LanguagePreference,
} from './language';
export {
  hasLanguageTexts,
  loadLanguageTexts,
  registerLanguageTexts,
  type LanguageTextsLoader,
} from './language-texts';
export { LanguageProvider, useLanguage, type LanguageState } from './language-provider';

/** The language a page starts in, until the stored choice has been read. */
export const LANGUAGE: Language = 'ru';

/**
 * Initialises the translation library once per page, synchronously, with the
 * given trees; Russian is the fallback. The document's `lang` follows every change.
 */
export function initTranslations(resources: Resource, language: Language = LANGUAGE): i18n {
  if (!i18next.isInitialized) {
    i18next.on('languageChanged', markDocumentLanguage);
    void i18next.use(initReactI18next).init({
      resources,
      lng: language,
      fallbackLng: 'ru',
      defaultNS: 'translation',
      initAsync: false,
      interpolation: { escapeValue: false },
      react: { useSuspense: false },
    });
    markDocumentLanguage(language);
  }
  return i18next;
}

export { i18next };
