import { isInsideShell } from './core';
import { loadFacility } from './facilities';

/**
 * What to do outside the shell: nothing, open a new browser tab, or open a tab
 * and navigate the page itself when the tab is refused.
 */
export type OpenFallback = 'none' | 'new-tab' | 'new-tab-or-navigate';

function openInBrowser(url: string, fallback: OpenFallback): boolean {
  if (fallback === 'none' || typeof window === 'undefined') {
    return false;
  }
  const tab = window.open(url, '_blank', 'noopener,noreferrer');
  if (tab === null && fallback === 'new-tab-or-navigate') {
    window.location.assign(url);
  }
  return true;
}

/**
 * Opens an address with the desktop's handler (the system browser). True when
 * the address was handed over; a refusal by the shell is swallowed.
 */
export async function openUrl(
  url: string,
  { fallback = 'new-tab' }: { fallback?: OpenFallback } = {},
): Promise<boolean> {
  if (!isInsideShell()) {
    return openInBrowser(url, fallback);
  }
  try {
    await (await loadFacility('opener')).openUrl(url);
    return true;
  } catch {
    return false;
  }
}
