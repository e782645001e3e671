import { LANGUAGE_PREFERENCES, type LanguagePreference } from '../i18n/language';
import { TEXT_SIZES, type TextSize, type ThemePreference } from '../theme';
import { preferenceStorage } from './storage';

export const PREFERENCE_KEYS = {
  themePreference: '@orlune/theme-preference',
  textSize: '@orlune/text-size',
  bold: '@orlune/bold',
  tactileFeedback: '@orlune/tactile-feedback',
  spellCheck: '@orlune/spell-check',
  language: '@orlune/language',
} as const;

export interface AppearancePreferences {
  themePreference: ThemePreference;
  textSize: TextSize;
  bold: boolean;
}

export interface AppSettings {
  tactileFeedback: boolean;
  spellCheck: boolean;
}

export const DEFAULT_APPEARANCE: AppearancePreferences = {
  themePreference: 'system',
  textSize: 'Large',
  bold: false,
};

export const DEFAULT_APP_SETTINGS: AppSettings = { tactileFeedback: true, spellCheck: true };

const THEME_PREFERENCES: readonly string[] = [
  'light',
  'dark',
  'system',
] satisfies ThemePreference[];

export function parseThemePreference(value: string | null): ThemePreference {
  return value !== null && THEME_PREFERENCES.includes(value)
    ? (value as ThemePreference)
    : DEFAULT_APPEARANCE.themePreference;
}

/** Until the user chooses, the interface speaks Russian, as it always has. */
export const DEFAULT_LANGUAGE_PREFERENCE: LanguagePreference = 'ru';

export function parseLanguagePreference(value: string | null): LanguagePreference {
  return (
    LANGUAGE_PREFERENCES.find((preference) => preference === value) ?? DEFAULT_LANGUAGE_PREFERENCE
  );
}

export function parseTextSize(value: string | null): TextSize {
  return value !== null && (TEXT_SIZES as readonly string[]).includes(value)
    ? (value as TextSize)
    : DEFAULT_APPEARANCE.textSize;
}

export function parseBold(value: string | null): boolean {
  return value === 'true';
}

/** Tactile feedback and spell check: "true" on, "false" off, anything else the default. */
export function parseSwitch(value: string | null, fallback: boolean): boolean {
  return value === 'true' ? true : value === 'false' ? false : fallback;
}

/** Reads a group of keys in parallel; if any read fails, the whole group is null. */
async function readGroup(keys: readonly string[]): Promise<(string | null)[] | null> {
  const storage = preferenceStorage();
  try {
    return await Promise.all(keys.map((key) => storage.getItem(key)));
  } catch {
    return null;
  }
}

async function writePreference(key: string, value: string): Promise<void> {
  try {
    await preferenceStorage().setItem(key, value);
  } catch {
    // The interface keeps the chosen value for this page load.
  }
}

/** Theme, text size and bold; the defaults when reading fails. Never rejects. */
export async function loadAppearancePreferences(): Promise<AppearancePreferences> {
  const values = await readGroup([
    PREFERENCE_KEYS.themePreference,
    PREFERENCE_KEYS.textSize,
    PREFERENCE_KEYS.bold,
  ]);
  if (!values) {
    return { ...DEFAULT_APPEARANCE };
  }
  const [theme = null, textSize = null, bold = null] = values;
  return {
    themePreference: parseThemePreference(theme),
    textSize: parseTextSize(textSize),
    bold: parseBold(bold),
  };
}

/** Tactile feedback and spell check; the defaults when reading fails. Never rejects. */
export async function loadAppSettings(): Promise<AppSettings> {
  const values = await readGroup([PREFERENCE_KEYS.tactileFeedback, PREFERENCE_KEYS.spellCheck]);
  if (!values) {
    return { ...DEFAULT_APP_SETTINGS };
  }
  const [tactileFeedback = null, spellCheck = null] = values;
  return {
    tactileFeedback: parseSwitch(tactileFeedback, DEFAULT_APP_SETTINGS.tactileFeedback),
    spellCheck: parseSwitch(spellCheck, DEFAULT_APP_SETTINGS.spellCheck),
  };
}

export function saveThemePreference(preference: ThemePreference): Promise<void> {
  return writePreference(PREFERENCE_KEYS.themePreference, preference);
}

/** The language choice; Russian when reading fails. Never rejects. */
export async function loadLanguagePreference(): Promise<LanguagePreference> {
  const values = await readGroup([PREFERENCE_KEYS.language]);
  return parseLanguagePreference(values?.[0] ?? null);
}

export function saveLanguagePreference(preference: LanguagePreference): Promise<void> {
  return writePreference(PREFERENCE_KEYS.language, preference);
}

export function saveTextSize(textSize: TextSize): Promise<void> {
  return writePreference(PREFERENCE_KEYS.textSize, textSize);
}

export function saveBold(bold: boolean): Promise<void> {
  return writePreference(PREFERENCE_KEYS.bold, String(bold));
}

/** Back to text size "Large" and regular weight; the theme stays. */
export async function resetTypographyPreferences(): Promise<void> {
  await Promise.all([saveTextSize('Large'), saveBold(false)]);
}

export function saveTactileFeedback(on: boolean): Promise<void> {
  return writePreference(PREFERENCE_KEYS.tactileFeedback, String(on));
}

export function saveSpellCheck(on: boolean): Promise<void> {
  return writePreference(PREFERENCE_KEYS.spellCheck, String(on));
}
