// An identity service for unit tests, answering the page's fetch: discovery, and a token
// endpoint whose answers a test can script. Tests that need the real protocol peer use the
// sandbox instead.
import { vi } from 'vitest';

export const ISSUER = 'https://id.test/auth/system/openid';
export const TOKEN_ENDPOINT = `${ISSUER}/token`;

export interface TokenRequest {
  form: URLSearchParams;
}

type TokenAnswer = (form: URLSearchParams) => Response | Promise<Response>;

function b64url(value: object): string {
  return Buffer.from(JSON.stringify(value)).toString('base64url');
}

/** An unsigned identity token with the given claims (the client does not check signatures). */
export function idToken(claims: Record<string, unknown>): string {
  return `${b64url({ alg: 'none', typ: 'JWT' })}.${b64url(claims)}.`;
}

export function json(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { 'content-type': 'application/json' },
  });
}

/** The claims of the identity tokens the fake issues (protocol claims included). */
export const ID_CLAIMS = {
  iss: ISSUER,
  sub: 'user-1',
  aud: 'orlune',
  iat: 1,
  exp: 4_000_000_000,
  name: 'Dana Demo',
  nonce: 'n',
  auth_time: 1,
  at_hash: 'h',
};

let issued = 0;

/** A successful token answer with fresh tokens, expiring in `expiresIn` seconds. */
export function tokens(expiresIn = 3600, extra: Record<string, unknown> = {}): Response {
  issued += 1;
  return json({
    access_token: `access-${issued}`,
    refresh_token: `refresh-${issued}`,
    token_type: 'Bearer',
    expires_in: expiresIn,
    scope: 'openid profile',
    id_token: idToken(ID_CLAIMS),
    ...extra,
  });
}

export interface FakeIdentity {
  readonly tokenRequests: TokenRequest[];
  readonly discoveryRequests: number;
  /** Answers the next token requests with this (until replaced). */
  answerTokens(answer: TokenAnswer): void;
  restore(): void;
}

export function installFakeIdentity(): FakeIdentity {
  const tokenRequests: TokenRequest[] = [];
  let discoveryRequests = 0;
  let answer: TokenAnswer = () => tokens();
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = String(input instanceof Request ? input.url : input);
    if (url === `${ISSUER}/.well-known/openid-configuration`) {
      discoveryRequests += 1;
      return json({
        issuer: ISSUER,
        authorization_endpoint: `${ISSUER}/auth`,
        token_endpoint: TOKEN_ENDPOINT,
        end_session_endpoint: `${ISSUER}/session/end`,
        jwks_uri: `${ISSUER}/jwks`,
      });
    }
    if (url === TOKEN_ENDPOINT && init?.method === 'POST') {
      const form = new URLSearchParams(String(init.body));
      tokenRequests.push({ form });
      return answer(form);
    }
    return json({ error: 'not_found' }, 404);
  });
  vi.stubGlobal('fetch', fetchMock);
  return {
    tokenRequests,
    get discoveryRequests() {
      return discoveryRequests;
    },
    answerTokens: (next) => void (answer = next),
    restore: () => vi.unstubAllGlobals(),
  };
}

/** A Storage over a map, for session and local storage in tests. */
export class MemoryStorage implements Storage {
  #items = new Map<string, string>();
  get length() {
    return this.#items.size;
  }
  clear() {
    this.#items.clear();
  }
  getItem(key: string) {
    return this.#items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.#items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.#items.delete(key);
  }
  setItem(key: string, value: string) {
    this.#items.set(key, String(value));
  }
}
