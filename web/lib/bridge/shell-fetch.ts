import { isInsideShell } from './core';
import { loadFacility } from './facilities';
import type { ShellFetchInit } from './facilities/http-facility';

export type { ShellFetchInit } from './facilities/http-facility';

/** A request through the shell's HTTP facility (see the facility module). Rejects outside the shell. */
export async function shellFetch(url: string | URL, init?: ShellFetchInit): Promise<Response> {
  return (await loadFacility('http')).shellFetch(url, init);
}

/** The shell's HTTP facility inside the shell, the page's own fetch elsewhere. */
export function appFetch(url: string | URL, init: ShellFetchInit = {}): Promise<Response> {
  if (isInsideShell()) {
    return shellFetch(url, init);
  }
  const { method, headers, body, signal } = init;
  return fetch(url, {
    ...(method === undefined ? {} : { method }),
    ...(headers === undefined ? {} : { headers }),
    ...(body === undefined ? {} : { body }),
    ...(signal === undefined ? {} : { signal }),
  });
}
