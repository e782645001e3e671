import type { QueryClient } from '@tanstack/react-query';
import { APP_STORE_FILE, announceAppReady, getAppStore, isInsideShell } from '@/lib/bridge';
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

let prepared = false;

/**
 * Inside the shell, keeps preferences in the app store file and starts opening that file (its
 * facility code and the shell's store) while the bundle is still rendering, so the reads after the
 * first render find it open. Once per page; any error leaves preferences in the browser's storage
 * or is met again by the reads, which never fail.
 */
export function prepareStartUp(): void {
  if (prepared || !isInsideShell()) {
    return;
  }
  prepared = true;
  try {
    setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
  } catch {
    return;
  }
  getAppStore(APP_STORE_FILE)
    .then((store) => store.init())
    .catch(() => {});
}

/**
 * What every page does once after its first render: inside the shell, keep
 * preferences in the app store file; apply the stored appearance and warm the
 * app settings (read together, in one round trip to the shell); then tell the
 * shell the page is ready (it shows the main window).
 */
export async function startUp(
  queryClient: QueryClient,
  applyAppearance: (preferences: AppearancePreferences) => void,
): Promise<void> {
  prepareStartUp();
  const appearance = loadAppearancePreferences()
    .then(applyAppearance)
    .catch((error: unknown) => console.error('[RootLayout] applying preferences failed:', error));
  const appSettings = queryClient.prefetchQuery(appSettingsQueries.current());
  await Promise.all([appearance, appSettings]);
  if (isInsideShell()) {
    markStartUp('orlune:app-ready');
    await announceAppReady();
  }
}
