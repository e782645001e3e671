import { isInsideShell } from './core';
import { loadFacility } from './facilities';

/**
 * What to do outside the shell: nothing, open a new browser tab, or open a tab
 * and navigate the page itself when the tab is refused.
 */
export type OpenFallback = 'none' | 'new-tab' | 'new-tab-or-navigate';

/**
 * Opens `url` in a new tab that cannot reach back to this page and is not told
 * where it came from; false when the browser refused the tab. `window.open`
 * with the "noopener,noreferrer" features always answers null, which hides a
 * refusal, so the tab is opened blank without them, cut loose from this page,
 * and then sent on by a link of its own that sends no referrer.
 */
function openDetachedTab(url: string): boolean {
  let tab: Window | null;
  try {
    tab = window.open('about:blank', '_blank');
  } catch {
    return false;
  }
  if (!tab) {
    return false;
  }
  try {
    tab.opener = null;
    const link = tab.document.createElement('a');
    link.href = url;
    link.referrerPolicy = 'no-referrer';
    tab.document.body.append(link);
    link.click();
  } catch {
    // A tab that cannot be cut loose from this page is not used at all.
    tab.close();
    return false;
  }
  return true;
}

function openInBrowser(url: string, fallback: OpenFallback): boolean {
  if (fallback === 'none' || typeof window === 'undefined') {
    return false;
  }
  if (openDetachedTab(url)) {
    return true;
  }
  if (fallback === 'new-tab-or-navigate') {
    window.location.assign(url);
    return true;
  }
  return false;
}

/**
 * Opens an address with the desktop's handler (the system browser). True when
 * the address was handed over (outside the shell: a tab opened or the page
 * navigated); a refusal by the shell or the browser is swallowed.
 */
export async function openUrl(
  url: string,
  {
    fallback = 'new-tab',
    newWindowWhenRefused = false,
  }: {
    fallback?: OpenFallback;
    /** Inside the shell: when the opener refuses the address, open it in a new window instead. */
    newWindowWhenRefused?: boolean;
  } = {},
): Promise<boolean> {
  if (!isInsideShell()) {
    return openInBrowser(url, fallback);
  }
  try {
    await (await loadFacility('opener')).openUrl(url);
    return true;
  } catch {
    return newWindowWhenRefused && openDetachedTab(url);
  }
}
