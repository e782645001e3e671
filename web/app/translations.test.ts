import { describe, expect, it } from 'vitest';
import { hasLanguageTexts, i18next, loadLanguageTexts } from '@/lib/i18n';
import { initI18n, ru } from './translations';
import { en } from './translations-en';

type Tree = { [key: string]: string | Tree };

function leaves(tree: Tree, prefix = ''): [string, string][] {
  return Object.entries(tree).flatMap(([key, value]) =>
    typeof value === 'string' ? [[prefix + key, value]] : leaves(value, `${prefix}${key}.`),
  );
}

const placeholders = (text: string) =>
  [...text.matchAll(/{{(\w+)}}|<(\w+)>/g)].map((m) => m[0]).sort();

describe('translation resources', () => {
  const russian = leaves(ru);
  const english = new Map(leaves(en));

  it('hold the same keys in both languages, none of them empty', () => {
    expect(russian.map(([key]) => key)).toEqual([...english.keys()]);
    expect([...russian, ...english].filter(([, text]) => text.trim() === '')).toEqual([]);
    expect(new Set(russian.map(([key]) => key.split('.')[0]))).toEqual(
      new Set([
        'developedBy',
        'login',
        'labels',
        'common',
        'confirm',
        'sidebar',
        'searchChats',
        'catalog',
        'settings',
        'chat',
        'modals',
        'tool',
        'launchAlert',
        'agentCreationModal',
        'mcpDetailsModal',
        'mcpServers',
        'validations',
        'statuses',
        'errors',
      ]),
    );
  });

  it('use the same placeholders and markup tags in both languages', () => {
    const differing = russian.filter(
      ([key, text]) => placeholders(text).join() !== placeholders(english.get(key) ?? '').join(),
    );
    expect(differing).toEqual([]);
  });

  it('name each language in that language in both trees', () => {
    const names = (tree: typeof ru) => [tree.settings.language.ru, tree.settings.language.en];
    expect(names(ru)).toEqual(['Русский', 'English']);
    expect(names(en)).toEqual(['Русский', 'English']);
    expect([ru.settings.items.language, en.settings.items.language]).toEqual(['Язык', 'Language']);
    expect([ru.settings.language.system, en.settings.language.system]).toEqual([
      'Как в системе',
      'As on the system',
    ]);
  });

  it('speak Russian, fill placeholders, and give English once its texts are loaded', async () => {
    initI18n();
    expect(i18next.language).toBe('ru');
    expect(hasLanguageTexts('en')).toBe(false);
    await loadLanguageTexts('en');
    expect(hasLanguageTexts('en')).toBe(true);
    expect(i18next.t('confirm.deleteChat.message', { name: 'План' })).toBe(
      'Чат «План» и его история будут удалены.',
    );
    expect(i18next.t('statuses.mcpServer.MCP_SERVER_STATUS_COOLED')).toBe('Подключен');
    expect(i18next.t('chat.reasoning.thoughtSeconds', { seconds: 3, lng: 'en' })).toBe(
      'Thought for 3 s',
    );
    expect(i18next.t('validations.noLessThatsymbols', { value: 8, lng: 'de' })).toBe(
      'Не менее 8 символов',
    );
  });
});
