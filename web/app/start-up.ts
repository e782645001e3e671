import type { QueryClient } from '@tanstack/react-query';
import { APP_STORE_FILE, announceAppReady, isInsideShell } from '@/lib/bridge';
import {
  appSettingsQueries,
  appStorePreferences,
  loadAppearancePreferences,
  setPreferenceStorage,
  type AppearancePreferences,
} from '@/lib/prefs';

/** Start-up moments, recorded for the start-up benchmark with the theme shown at that moment. */
export function markStartUp(name: 'orlune:first-render' | 'orlune:app-ready'): void {
  try {
    performance.mark(name, { detail: { theme: document.body.dataset.theme ?? null } });
  } catch {
    // Timing marks are a diagnostic only.
  }
}

/**
 * What every page does once after its first render: inside the shell, keep
 * preferences in the app store file; apply the stored appearance; warm the app
 * settings; then tell the shell the page is ready (it shows the main window).
 */
export async function startUp(
  queryClient: QueryClient,
  applyAppearance: (preferences: AppearancePreferences) => void,
): Promise<void> {
  const insideShell = isInsideShell();
  if (insideShell) {
    try {
      setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
    } catch {
      // Preferences then stay in the browser's storage.
    }
  }
  try {
    applyAppearance(await loadAppearancePreferences());
  } catch (error) {
    console.error('[RootLayout] applying preferences failed:', error);
  }
  await queryClient.prefetchQuery(appSettingsQueries.current());
  if (insideShell) {
    markStartUp('orlune:app-ready');
    await announceAppReady();
  }
}
