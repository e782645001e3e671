import { agentsRu } from '@/features/agents/translations';
import { authRu } from '@/features/auth/translations';
import { chatRu } from '@/features/chat/translations';
import { mcpRu } from '@/features/mcp/translations';
import { settingsRu } from '@/features/settings/translations';
import { sidebarRu } from '@/features/sidebar/translations';
import { initTranslations, registerLanguageTexts, type Language } from '@/lib/i18n';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';

/** The whole Russian tree: the shared texts and each area's own. */
export const ru = {
  ...sharedRu,
  ...authRu,
  ...agentsRu,
  ...chatRu,
  ...mcpRu,
  ...settingsRu,
  ...sidebarRu,
};

/**
 * Initialises the translations once per page with the Russian texts, the language pages start
 * in; the English ones load the first time they are shown.
 */
export function initI18n(language?: Language) {
  registerLanguageTexts({
    en: () => import('./translations-en').then(({ en }) => ({ translation: en })),
  });
  return initTranslations({ ru: { translation: ru } }, language);
}
