import { isInsideShell } from './core';
import { loadFacility } from './facilities';

/** The URLs the application was opened with; null outside the shell or on failure. */
export async function getCurrentDeepLinks(): Promise<string[] | null> {
  if (!isInsideShell()) {
    return null;
  }
  try {
    return await (await loadFacility('deepLink')).getCurrent();
  } catch {
    return null;
  }
}

/** Subscribes to newly opened deep links; resolves the unsubscribe function. */
export async function onDeepLinks(handler: (urls: string[]) => void): Promise<() => void> {
  if (!isInsideShell()) {
    return () => {};
  }
  try {
    return await (await loadFacility('deepLink')).onOpenUrl(handler);
  } catch {
    return () => {};
  }
}
