// The English texts, fetched the first time the page is shown in English.
import { agentsEn } from '@/features/agents/translations-en';
import { authEn } from '@/features/auth/translations-en';
import { chatEn } from '@/features/chat/translations-en';
import { mcpEn } from '@/features/mcp/translations-en';
import { settingsEn } from '@/features/settings/translations-en';
import { sidebarEn } from '@/features/sidebar/translations-en';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import type { ru } from './translations';

export const en = {
  ...sharedEn,
  ...authEn,
  ...agentsEn,
  ...chatEn,
  ...mcpEn,
  ...settingsEn,
  ...sidebarEn,
} satisfies typeof ru;
