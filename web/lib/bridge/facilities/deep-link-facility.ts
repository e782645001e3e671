import { invoke, listen } from '../core';

function urlList(value: unknown): string[] | null {
  return Array.isArray(value) ? value.filter((url) => typeof url === 'string') : null;
}

/** The URLs the application was opened with, or null. */
export async function getCurrent(): Promise<string[] | null> {
  return urlList(await invoke('deep_link.get_current'));
}

export function onOpenUrl(handler: (urls: string[]) => void): Promise<() => void> {
  return listen('deep-link://new-url', (payload) => {
    const urls = urlList(payload);
    if (urls) {
      handler(urls);
    }
  });
}
