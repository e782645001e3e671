// The one fetch every agent request goes through: refuses any address off the agent's origin
// before anything is sent, and adds the user's bearer token.
import { agentOriginOf, requireAgentOrigin } from './agent-origin';

export type AccessTokenProvider = () => Promise<string | null | undefined>;

function hasAuthorization(input: RequestInfo | URL, init: RequestInit | undefined): boolean {
  if (init?.headers !== undefined && new Headers(init.headers).has('Authorization')) return true;
  return input instanceof Request && input.headers.has('Authorization');
}

function addressOf(input: RequestInfo | URL): string {
  if (typeof input === 'string') return input;
  return input instanceof URL ? input.href : input.url;
}

/** A fetch for the agent at this public address only, carrying the user's token. */
export function createAuthorisingFetch(
  getAccessToken: AccessTokenProvider,
  publicUrl: string,
  baseFetch: typeof fetch = (input, init) => globalThis.fetch(input, init),
): typeof fetch {
  const agentOrigin = agentOriginOf(publicUrl);
  return async (input, init) => {
    requireAgentOrigin(addressOf(input), agentOrigin);
    const token = await getAccessToken();
    let request = init;
    if (token && !hasAuthorization(input, init)) {
      const headers = new Headers(init?.headers);
      headers.set('Authorization', `Bearer ${token}`);
      request = { ...init, headers };
    }
    return baseFetch(input, request);
  };
}
