// The one fetch every agent request goes through: adds the user's bearer token, and makes sure an
// event stream that ends without a line break still delivers its last event.
export type AccessTokenProvider = () => Promise<string | null | undefined>;

function hasAuthorization(input: RequestInfo | URL, init: RequestInit | undefined): boolean {
  if (init?.headers !== undefined && new Headers(init.headers).has('Authorization')) return true;
  return input instanceof Request && input.headers.has('Authorization');
}

/**
 * The event-stream reader cuts lines at "\n" and would leave a last line without one unread; a
 * closing "\n\n" makes pending data a complete event and changes nothing else (an empty line
 * without data does nothing).
 */
export function terminateEventStream(response: Response): Response {
  const type = response.headers.get('Content-Type') ?? '';
  if (!type.startsWith('text/event-stream') || !response.body) return response;
  const closing = new TextEncoder().encode('\n\n');
  const body = response.body.pipeThrough(
    new TransformStream<Uint8Array, Uint8Array>({
      transform(chunk, controller) {
        controller.enqueue(chunk);
      },
      flush(controller) {
        controller.enqueue(closing);
      },
    }),
  );
  return new Response(body, {
    status: response.status,
    statusText: response.statusText,
    headers: response.headers,
  });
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
    return terminateEventStream(await baseFetch(input, request));
  };
}
