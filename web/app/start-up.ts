import type { QueryClient } from '@tanstack/react-query';
import { APP_STORE_FILE, announceAppReady, getAppStore, isInsideShell } from '@/lib/bridge';
import {
  appSettingsQueries,
  appStorePreferences,
  loadAppSettings,
  loadAppearancePreferences,
  loadLanguagePreference,
  setPreferenceStorage,
  type AppSettings,
  type AppearancePreferences,
} from '@/lib/prefs';
import { loadLanguageTexts, resolveLanguage, type LanguagePreference } from '@/lib/i18n';

/** Start-up moments, recorded for the start-up benchmark with the theme shown at that moment. */
export function markStartUp(name: 'orlune:first-render' | 'orlune:app-ready'): void {
  try {
    performance.mark(name, { detail: { theme: document.body.dataset.theme ?? null } });
  } catch {
    // Timing marks are a diagnostic only.
  }
}

interface StartUpReads {
  appearance: Promise<AppearancePreferences>;
  appSettings: Promise<AppSettings>;
  language: Promise<LanguagePreference>;
}

/** What the stored preferences change on the page, applied before the shell shows the window. */
export interface StartUpApply {
  appearance: (preferences: AppearancePreferences) => void;
  language: (preference: LanguagePreference) => void;
}

let reads: StartUpReads | undefined;

/**
 * Starts what the page reads at start-up while the bundle is still rendering: inside the shell it
 * first switches preferences to the app store file (opening it), then asks for the appearance and
 * the app settings, so the answers are there by the time the first render is on screen. Once per
 * page; neither read ever fails (defaults instead), and an error switching the storage leaves
 * preferences in the browser's storage.
 */
export function prepareStartUp(): StartUpReads {
  if (!reads) {
    if (isInsideShell()) {
      try {
        setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
        getAppStore(APP_STORE_FILE)
          .then((store) => store.init())
          .catch(() => {});
      } catch {
        // Preferences then stay in the browser's storage.
      }
    }
    reads = {
      appearance: loadAppearancePreferences(),
      appSettings: loadAppSettings(),
      language: loadLanguagePreference().then(withLanguageTexts),
    };
  }
  return reads;
}

/** The preference, once the texts of its language are there (the window shows them at once). */
async function withLanguageTexts(preference: LanguagePreference): Promise<LanguagePreference> {
  try {
    await loadLanguageTexts(resolveLanguage(preference));
  } catch (error) {
    console.error('[StartUp] the texts of the stored language did not load:', error);
  }
  return preference;
}

/**
 * What every page does once after its first render: apply the stored appearance and language
 * and warm the app settings with what `prepareStartUp` read; then, inside the
 * shell, tell it the page is ready (it shows the main window).
 */
export async function startUp(queryClient: QueryClient, apply: StartUpApply): Promise<void> {
  const { appearance, appSettings, language } = prepareStartUp();
  const applied = Promise.all([
    appearance.then(apply.appearance),
    language.then(apply.language),
  ]).catch((error: unknown) => console.error('[RootLayout] applying preferences failed:', error));
  const warmed = queryClient.prefetchQuery({
    ...appSettingsQueries.current(),
    queryFn: () => appSettings,
  });
  await Promise.all([applied, warmed]);
  if (isInsideShell()) {
    markStartUp('orlune:app-ready');
    await announceAppReady();
  }
}
