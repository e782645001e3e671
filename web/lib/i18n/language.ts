import i18next from 'i18next';
import { hostOs } from '../bridge/core';

export type Language = 'ru' | 'en';

/** The user's choice: a language, or the system's. */
export type LanguagePreference = 'system' | Language;

export const LANGUAGE_PREFERENCES: readonly LanguagePreference[] = ['system', 'ru', 'en'];

/** The language of a locale tag: Russian for "ru" and its regions, English for anything else. */
export function languageOfLocale(tag: string | null | undefined): Language {
  return typeof tag === 'string' && /^ru(?:[-_]|$)/i.test(tag.trim()) ? 'ru' : 'en';
}

/**
 * The system's language: the locale the shell reports, else the web view's own
 * (`navigator.language`); English unless it is Russian.
 */
export function systemLanguage(): Language {
  const shellLocale = hostOs()['locale'];
  if (typeof shellLocale === 'string' && shellLocale !== '') {
    return languageOfLocale(shellLocale);
  }
  return languageOfLocale(typeof navigator === 'undefined' ? undefined : navigator.language);
}

export function resolveLanguage(
  preference: LanguagePreference,
  system: () => Language = systemLanguage,
): Language {
  return preference === 'system' ? system() : preference;
}

/** Puts the language on the document, so assistive technology and hyphenation follow it. */
export function markDocumentLanguage(language: string): void {
  if (typeof document !== 'undefined') {
    document.documentElement.lang = language;
  }
}

/**
 * Switches every text of the page to the language at once: the translation library tells each
 * screen that reads it, and the document's `lang` follows (see `initTranslations`).
 */
export function applyLanguage(language: Language): void {
  if (i18next.language !== language) {
    void i18next.changeLanguage(language);
  }
  markDocumentLanguage(language);
}
