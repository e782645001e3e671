import i18next from 'i18next';
import { hostOs } from '../bridge/core';
import { hasLanguageTexts, loadLanguageTexts } from './language-texts';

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

// The language asked for last: texts that arrive after another choice do not switch the page.
let wanted: Language | undefined;

/**
 * Switches every text of the page to the language at once: the translation library tells each
 * screen that reads it, and the document's `lang` follows (see `initTranslations`). Texts still
 * on their way are fetched first; the page shows the language it had until they are there.
 */
export function applyLanguage(language: Language): void {
  wanted = language;
  if (hasLanguageTexts(language)) {
    switchTo(language);
    return;
  }
  loadLanguageTexts(language).then(
    () => {
      if (wanted === language) switchTo(language);
    },
    (error: unknown) => console.error(`[i18n] the ${language} texts did not load:`, error),
  );
}

function switchTo(language: Language): void {
  if (i18next.language !== language) {
    void i18next.changeLanguage(language);
  }
  markDocumentLanguage(language);
}
