import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell } from '../bridge/testing/fake-shell';
import { saveAppSettings } from './app-settings';
import { triggerHapticFeedback } from './haptic-feedback';
import {
  DEFAULT_APPEARANCE,
  DEFAULT_APP_SETTINGS,
  PREFERENCE_KEYS,
  loadAppSettings,
  loadAppearancePreferences,
  resetTypographyPreferences,
  saveBold,
  saveThemePreference,
} from './preferences';
import { appStorePreferences, setPreferenceStorage, type PreferenceStorage } from './storage';

function memoryStorage(entries: Record<string, string> = {}) {
  const values = new Map(Object.entries(entries));
  const writes: [string, string][] = [];
  const storage: PreferenceStorage = {
    getItem: async (key) => values.get(key) ?? null,
    setItem: async (key, value) => {
      writes.push([key, value]);
      values.set(key, value);
    },
  };
  setPreferenceStorage(storage);
  return { values, writes };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('reading preferences', () => {
  it.each([
    ['@orlune/theme-preference', 'dark', { themePreference: 'dark' }],
    ['@orlune/theme-preference', 'light', { themePreference: 'light' }],
    ['@orlune/theme-preference', 'Dark', { themePreference: 'system' }],
    ['@orlune/theme-preference', '', { themePreference: 'system' }],
    ['@orlune/text-size', 'xxxLarge', { textSize: 'xxxLarge' }],
    ['@orlune/text-size', 'xSmall', { textSize: 'xSmall' }],
    ['@orlune/text-size', 'Huge', { textSize: 'Large' }],
    // Matched exactly: another spelling of an accepted size still gives the default.
    ['@orlune/text-size', 'small', { textSize: 'Large' }],
    ['@orlune/text-size', 'XXXLARGE', { textSize: 'Large' }],
    ['@orlune/text-size', ' Small', { textSize: 'Large' }],
    ['@orlune/bold', 'true', { bold: true }],
    ['@orlune/bold', 'TRUE', { bold: false }],
    ['@orlune/bold', '1', { bold: false }],
  ])('appearance: %s = "%s" reads as %o', async (key, stored, expected) => {
    memoryStorage({ [key]: stored });
    expect(await loadAppearancePreferences()).toEqual({ ...DEFAULT_APPEARANCE, ...expected });
  });

  it.each([
    ['@orlune/tactile-feedback', 'yes', { tactileFeedback: true }],
    ['@orlune/tactile-feedback', 'false', { tactileFeedback: false }],
    ['@orlune/tactile-feedback', 'FALSE', { tactileFeedback: true }],
    ['@orlune/spell-check', 'false', { spellCheck: false }],
    ['@orlune/spell-check', 'true', { spellCheck: true }],
    ['@orlune/spell-check', '0', { spellCheck: true }],
  ])('app settings: %s = "%s" reads as %o', async (key, stored, expected) => {
    memoryStorage({ [key]: stored });
    expect(await loadAppSettings()).toEqual({ ...DEFAULT_APP_SETTINGS, ...expected });
  });

  it('gives the defaults for empty storage', async () => {
    memoryStorage();
    expect(await loadAppearancePreferences()).toEqual({
      themePreference: 'system',
      textSize: 'Large',
      bold: false,
    });
    expect(await loadAppSettings()).toEqual({ tactileFeedback: true, spellCheck: true });
  });

  it('reads each group all or nothing', async () => {
    const stored: Record<string, string> = {
      [PREFERENCE_KEYS.themePreference]: 'dark',
      [PREFERENCE_KEYS.textSize]: 'Small',
      [PREFERENCE_KEYS.bold]: 'true',
      [PREFERENCE_KEYS.tactileFeedback]: 'false',
      [PREFERENCE_KEYS.spellCheck]: 'false',
    };
    for (const failing of [PREFERENCE_KEYS.bold, PREFERENCE_KEYS.spellCheck]) {
      setPreferenceStorage({
        getItem: async (key) => {
          if (key === failing) {
            throw new Error('storage broken');
          }
          return stored[key] ?? null;
        },
        setItem: async () => {},
      });
      const appearance = await loadAppearancePreferences();
      const settings = await loadAppSettings();
      if (failing === PREFERENCE_KEYS.bold) {
        expect([appearance, settings]).toEqual([
          DEFAULT_APPEARANCE,
          { tactileFeedback: false, spellCheck: false },
        ]);
      } else {
        expect([appearance, settings]).toEqual([
          { themePreference: 'dark', textSize: 'Small', bold: true },
          DEFAULT_APP_SETTINGS,
        ]);
      }
    }
  });
});

describe('writing preferences', () => {
  it('writes plain strings; resetting typography leaves the theme alone', async () => {
    const { writes, values } = memoryStorage({ [PREFERENCE_KEYS.themePreference]: 'dark' });
    await saveBold(true);
    await resetTypographyPreferences();
    expect(writes).toEqual([
      ['@orlune/bold', 'true'],
      ['@orlune/text-size', 'Large'],
      ['@orlune/bold', 'false'],
    ]);
    expect(values.get(PREFERENCE_KEYS.themePreference)).toBe('dark');
  });

  it('swallows write failures', async () => {
    setPreferenceStorage({
      getItem: async () => null,
      setItem: async () => {
        throw new Error('read-only');
      },
    });
    await expect(saveThemePreference('dark')).resolves.toBeUndefined();
  });

  it('writes the fields of the app-settings action that are present, tactile feedback first', async () => {
    const { writes } = memoryStorage();
    await saveAppSettings({ spellCheck: false, tactileFeedback: true });
    await saveAppSettings({ spellCheck: true });
    expect(writes).toEqual([
      ['@orlune/tactile-feedback', 'true'],
      ['@orlune/spell-check', 'false'],
      ['@orlune/spell-check', 'true'],
    ]);
  });

  it('keeps preferences in the app store file inside the shell', async () => {
    const shell = installFakeShell();
    try {
      setPreferenceStorage(appStorePreferences('orlune.app.json'));
      await saveThemePreference('dark');
      shell.files.get('orlune.app.json')?.set(PREFERENCE_KEYS.textSize, 42);
      expect(await loadAppearancePreferences()).toEqual({
        ...DEFAULT_APPEARANCE,
        themePreference: 'dark',
      });
      expect(Object.fromEntries(shell.files.get('orlune.app.json') ?? [])).toEqual({
        '@orlune/theme-preference': 'dark',
        '@orlune/text-size': 42,
      });
    } finally {
      shell.remove();
    }
  });
});

describe('tactile feedback', () => {
  it.each([
    [true, ['haptic_feedback']],
    [false, []],
  ])('with the setting %s invokes %o', async (enabled, commands) => {
    const shell = installFakeShell();
    try {
      await triggerHapticFeedback(enabled);
      expect(shell.commands()).toEqual(commands);
      shell.failNext('haptic_feedback', 'no motor');
      await expect(triggerHapticFeedback(enabled)).resolves.toBeUndefined();
    } finally {
      shell.remove();
    }
  });
});
