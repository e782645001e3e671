// The one fetch every agent request goes through: adds the user's bearer token.
export type AccessTokenProvider = () => Promise<string | null | undefined>;

function hasAuthorization(input: RequestInfo | URL, init: RequestInit | undefined): boolean {
  if (init?.headers !== undefined && new Headers(init.headers).has('Authorization')) return true;
  return input instanceof Request && input.headers.has('Authorization');
}

export function createAuthorisingFetch(
  getAccessToken: AccessTokenProvider,
  baseFetch: typeof fetch = (input, init) => globalThis.fetch(input, init),
): typeof fetch {
  return async (input, init) => {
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
