// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
const LANGUAGE_KEY = '@orlune/language';

// Every test loads a fresh page: new module state, like a full page load.
async function loadPage(stored?: string) {
  if (stored !== undefined) {
    shell.files.set('orlune.app.json', new Map([[LANGUAGE_KEY, stored]]));
  }
  const [{ initI18n }, { RootLayout }, { LanguageRow }] = await Promise.all([
    import('./translations'),
    import('./root-layout'),
    import('@/features/settings/language-row'),
  ]);
  initI18n();
  function Probe() {
    const { t } = useTranslation();
    return <h1>{t('settings.title')}</h1>;
  }
  const view = render(
    <RootLayout>
      <Probe />
      <LanguageRow />
    </RootLayout>,
  );
  await waitFor(() => expect(shell.commands()).toContain('app_ready'));
  return view;
}

const title = () => screen.getByRole('heading', { level: 1 }).textContent;
const choice = (name: string) => screen.getByRole('radio', { name });
const stored = () => shell.files.get('orlune.app.json')?.get(LANGUAGE_KEY);
const systemLocale = (tag: string) => vi.spyOn(navigator, 'language', 'get').mockReturnValue(tag);

let shell: FakeShell;

beforeEach(() => {
  vi.resetModules();
  shell = installFakeShell();
});

afterEach(async () => {
  cleanup();
  shell.remove();
  vi.restoreAllMocks();
  // The translation library outlives a page in these tests; each starts from Russian again,
  // with the English texts still to be fetched.
  const { i18next } = await import('@/lib/i18n');
  await i18next.changeLanguage('ru');
  i18next.removeResourceBundle('en', 'translation');
});

describe('the language choice', () => {
  it('speaks Russian until the user chooses, and offers the languages by their own names', async () => {
    systemLocale('en-US');
    await loadPage();
    expect(title()).toBe('Настройки');
    expect(document.documentElement.lang).toBe('ru');
    expect(screen.getByRole('radiogroup', { name: 'Язык' })).toBeTruthy();
    expect(screen.getAllByRole('radio').map((radio) => radio.textContent)).toEqual([
      'Как в системе',
      'Русский',
      'English',
    ]);
    expect(choice('Русский').getAttribute('aria-checked')).toBe('true');
  });

  it('switches every text and the document language at once, and stores the choice', async () => {
    systemLocale('ru-RU');
    await loadPage();

    // The English texts come with their own script, fetched once the choice shows: by the time
    // the user presses it, every text changes in the same turn.
    const { hasLanguageTexts } = await import('@/lib/i18n');
    await waitFor(() => expect(hasLanguageTexts('en')).toBe(true));
    act(() => fireEvent.click(choice('English')));
    expect(title()).toBe('Settings');
    expect(document.documentElement.lang).toBe('en');
    expect(screen.getByRole('radiogroup', { name: 'Language' })).toBeTruthy();
    expect(screen.getAllByRole('radio').map((radio) => radio.textContent)).toEqual([
      'As on the system',
      'Русский',
      'English',
    ]);
    await waitFor(() => expect(stored()).toBe('en'));

    act(() => fireEvent.click(choice('Русский')));
    expect(title()).toBe('Настройки');
    expect(document.documentElement.lang).toBe('ru');
    await waitFor(() => expect(stored()).toBe('ru'));
  });

  it('shows the stored language by the time the shell is told the page is ready', async () => {
    let titleAtReady: string | null | undefined;
    shell.answer('app_ready', () => {
      titleAtReady = document.querySelector('h1')?.textContent;
      return null;
    });
    await loadPage('en');
    expect(titleAtReady).toBe('Settings');
    expect(document.documentElement.lang).toBe('en');
    expect(choice('English').getAttribute('aria-checked')).toBe('true');
  });

  it.each([
    ['ru-RU', 'Настройки', 'ru'],
    ['ru', 'Настройки', 'ru'],
    ['en-GB', 'Settings', 'en'],
    ['de-DE', 'Settings', 'en'],
  ])('"As on the system" on a system in %s shows %s', async (locale, shown, lang) => {
    systemLocale(locale);
    await loadPage('system');
    expect(title()).toBe(shown);
    expect(document.documentElement.lang).toBe(lang);
  });

  it('"As on the system" follows a change of the system language while the page runs', async () => {
    const locale = systemLocale('en-US');
    await loadPage('system');
    expect(title()).toBe('Settings');
    locale.mockReturnValue('ru-RU');
    act(() => void window.dispatchEvent(new Event('languagechange')));
    await waitFor(() => expect(title()).toBe('Настройки'));
  });

  it('takes the locale the shell reports over the web view own', async () => {
    shell.remove();
    shell = installFakeShell({ platform: 'linux', osType: 'linux', locale: 'ru-RU' });
    systemLocale('en-US');
    await loadPage('system');
    expect(title()).toBe('Настройки');
  });

  it('reads an unknown stored value as Russian', async () => {
    systemLocale('en-US');
    await loadPage('English');
    expect(title()).toBe('Настройки');
    expect(choice('Русский').getAttribute('aria-checked')).toBe('true');
  });
});
