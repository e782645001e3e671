// The texts of a language other than the one a page starts in arrive with their own script, the
// first time that language is shown: most users never need them at start-up.
import i18next, { type ResourceLanguage } from 'i18next';
import type { Language } from './language';

export type LanguageTextsLoader = () => Promise<ResourceLanguage>;

const loaders = new Map<Language, LanguageTextsLoader>();
const loading = new Map<Language, Promise<void>>();

/** Where the texts of each language kept out of the first script come from. */
export function registerLanguageTexts(entries: Partial<Record<Language, LanguageTextsLoader>>) {
  for (const [language, load] of Object.entries(entries) as [Language, LanguageTextsLoader][]) {
    loaders.set(language, load);
  }
}

/** Whether the language's texts are there to switch to at once. */
export function hasLanguageTexts(language: Language): boolean {
  return !loaders.has(language) || i18next.hasResourceBundle(language, 'translation');
}

/**
 * Fetches the language's texts once and adds them to the translation library. A failed fetch
 * is forgotten, so the next switch asks again; until then the page keeps the texts it shows.
 */
export function loadLanguageTexts(language: Language): Promise<void> {
  const load = loaders.get(language);
  if (!load || hasLanguageTexts(language)) return Promise.resolve();
  let pending = loading.get(language);
  if (!pending) {
    pending = load()
      .then((resources) => {
        for (const [namespace, tree] of Object.entries(resources)) {
          i18next.addResourceBundle(language, namespace, tree, true, true);
        }
      })
      .finally(() => loading.delete(language));
    loading.set(language, pending);
  }
  return pending;
}
