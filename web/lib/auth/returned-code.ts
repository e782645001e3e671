// A code that comes back to a main-layout address is exchanged once per window, even when the
// gate runs twice for the same address or the page reloads with the code still in it.
import type { AuthClient } from './auth-client';

export const RETURN_MARKER_PREFIX = 'agent-oauth:';

/** The marker key of a returned address, or null when it carries no code. */
export function returnMarkerKey(query: URLSearchParams): string | null {
  const code = query.get('code');
  if (code === null) {
    return null;
  }
  return RETURN_MARKER_PREFIX + (query.get('state') ?? code.slice(0, 32));
}

/**
 * Exchanges the code of a returned address unless this window already did: "already" when the
 * marker was set, "exchanged" after a successful exchange (which sets it). A failed exchange
 * removes the marker and fails.
 */
export async function exchangeReturnedCode(
  client: AuthClient,
  href: string,
  markers: Storage | undefined,
): Promise<'exchanged' | 'already' | 'no-code'> {
  const key = returnMarkerKey(new URL(href).searchParams);
  if (key === null) {
    return 'no-code';
  }
  if (markers?.getItem(key) === '1') {
    return 'already';
  }
  markers?.setItem(key, '1');
  try {
    await client.completeLogin(href);
  } catch (error) {
    markers?.removeItem(key);
    throw error;
  }
  return 'exchanged';
}
