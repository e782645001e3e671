import { agentsEn, agentsRu } from '@/features/agents/translations';
import { authEn, authRu } from '@/features/auth/translations';
import { chatEn, chatRu } from '@/features/chat/translations';
import { mcpEn, mcpRu } from '@/features/mcp/translations';
import { settingsEn, settingsRu } from '@/features/settings/translations';
import { sidebarEn, sidebarRu } from '@/features/sidebar/translations';
import { initTranslations, type Language } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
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

export const en = {
  ...sharedEn,
  ...authEn,
  ...agentsEn,
  ...chatEn,
  ...mcpEn,
  ...settingsEn,
  ...sidebarEn,
} satisfies typeof ru;

export const resources = {
  ru: { translation: ru },
  en: { translation: en },
} as const;

/** Initialises the translations once per page with every area's texts. */
export function initI18n(language?: Language) {
  return initTranslations(resources, language);
}
