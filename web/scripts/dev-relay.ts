// The development server relays to the console API what the page asks of its own origin in
// place of it: the "/u-api/" calls of same-origin mode and the agents' calls whose public URL the
// client turned into a bare path. Everything else (the client's own files) the server answers.
import type { IncomingMessage } from 'node:http';
import type { ProxyOptions } from 'vite';

const RELAYED_TYPES = ['application/json', 'text/event-stream'];

/** Whether a request to the development server belongs to the console API. */
export function isRelayed(request: Pick<IncomingMessage, 'method' | 'url' | 'headers'>): boolean {
  const path = (request.url ?? '/').split('?')[0] ?? '/';
  if (path.startsWith('/u-api/') || path.includes('/.well-known/')) return true;
  // The server itself answers only reads; an agent's JSON-RPC calls are posts.
  if (request.method !== 'GET' && request.method !== 'HEAD') return true;
  const accept = String(request.headers.accept ?? '');
  return RELAYED_TYPES.some((type) => accept.includes(type));
}

/** The development server's proxy table: every relayed request goes to `origin`. */
export function devRelay(origin: string): Record<string, ProxyOptions> {
  return {
    '^/.*': {
      target: origin,
      changeOrigin: true,
      // The sandbox platform's certificate is its own; the release origin's is checked as usual.
      secure: !origin.startsWith('https://127.0.0.1'),
      bypass: (request) => (isRelayed(request) ? undefined : request.url),
    },
  };
}
