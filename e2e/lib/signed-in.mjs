// Signed-in starts for the journeys: through the app's own login page as a user does, or
// already signed in — the sandbox's demo user's tokens (code flow with PKCE at a sandbox with
// auto-login), or a bare seeded token — written into the app's store before the shell starts.
import { createHash, randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

export const STORE_FILE = 'orlune.app.json';
export const TOKEN_PATH = '/auth/system/openid/token';
const TOKENS_KEY = 'orlune.auth.tokens';

export const LOGIN_BUTTON = '[data-screen="login"] button[data-variant="primary"]';
export const CATALOG_SHOWN = 'return document.querySelector(\'[data-screen="catalog"]\') !== null;';
export const LOGIN_SHOWN = `return location.pathname.startsWith('/login') &&
  document.querySelector('${LOGIN_BUTTON}:not([disabled])') !== null;`;

/** The token record in the environment's app store file, or null. */
export function storedTokens(environment) {
  const file = join(environment.appDataDir, STORE_FILE);
  if (!existsSync(file)) return null;
  try {
    const text = JSON.parse(readFileSync(file, 'utf8'))[TOKENS_KEY];
    return typeof text === 'string' ? JSON.parse(text) : null;
  } catch {
    return null; // caught mid-write is impossible (atomic save), but a foreign file is not
  }
}

/**
 * Writes a token record into the environment's app store before the shell starts. Without a
 * record: an access token alone, valid for an hour and with nothing to refresh, so the auth gate
 * opens on the page the shell loads — for runs that test the shell rather than the platform (the
 * token means nothing to the sandbox).
 */
export function seedSignedIn(
  environment,
  record = { accessToken: 'seeded-access-token', expiresAt: Math.floor(Date.now() / 1000) + 3600 },
) {
  mkdirSync(environment.appDataDir, { recursive: true });
  const file = join(environment.appDataDir, STORE_FILE);
  const store = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : {};
  store[TOKENS_KEY] = JSON.stringify(record);
  writeFileSync(file, `${JSON.stringify(store, null, 2)}\n`, { mode: 0o600 });
}

/** Waits until the stored token record satisfies `predicate` (null counts as a record too). */
export async function waitForStoredTokens(environment, predicate, { timeoutMs = 20_000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const record = storedTokens(environment);
    if (predicate(record)) return record;
    if (Date.now() > deadline) {
      throw new Error(`stored tokens never matched; last: ${record ? Object.keys(record) : null}`);
    }
    await sleep(100);
  }
}

/** Presses the login page's sign-in button (the page must be on "/login"). */
export async function pressSignIn(session) {
  await session.waitFor(LOGIN_SHOWN, { timeoutMs: 30_000 });
  await session.clickWith(await session.findElement(LOGIN_BUTTON));
}

/**
 * Signs in from a fresh start the way a user does: the gate sends the page to "/login", the
 * button sends the system browser (which must follow redirects) to the sandbox, and the page
 * ends on the catalogue. Resolves the stored token record.
 */
export async function signInThroughApp(session, environment) {
  await pressSignIn(session);
  await session.waitFor(CATALOG_SHOWN, { timeoutMs: 30_000 });
  return waitForStoredTokens(environment, (record) => Boolean(record?.refreshToken));
}

const ISSUER_PATH = '/auth/system/openid';
const CLIENT_ID = 'orlune';
const REDIRECT_URI = 'http://localhost:8877/callback';

function request(sandbox, url, { method = 'GET', headers = {}, body } = {}) {
  const ca = readFileSync(sandbox.caFile);
  return new Promise((resolve, reject) => {
    const outgoing = https.request(new URL(url), { method, headers, ca }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (text += chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
    });
    outgoing.on('error', reject);
    if (body !== undefined) outgoing.write(body);
    outgoing.end();
  });
}

const base64url = (buffer) => buffer.toString('base64url');

const PROTOCOL_CLAIMS = ['iss', 'aud', 'exp', 'iat', 'nbf', 'nonce', 'at_hash', 'c_hash', 'azp', 'auth_time', 'sid'];

/** The identity token's claims without the protocol ones, as the app keeps them. */
function identityClaims(idToken) {
  const claims = JSON.parse(Buffer.from(String(idToken).split('.')[1] ?? '', 'base64url').toString('utf8'));
  for (const name of PROTOCOL_CLAIMS) delete claims[name];
  return claims;
}

/** Follows the identity service's redirects with a cookie jar until the redirect URI is reached. */
async function authorize(sandbox, start) {
  const jar = new Map();
  let url = start;
  for (let hop = 0; hop < 15; hop += 1) {
    if (url.startsWith(REDIRECT_URI)) return new URL(url);
    const cookie = [...jar].map(([name, value]) => `${name}=${value}`).join('; ');
    const response = await request(sandbox, url, { headers: cookie ? { cookie } : {} });
    for (const set of response.headers['set-cookie'] ?? []) {
      const [pair = ''] = set.split(';');
      const eq = pair.indexOf('=');
      jar.set(pair.slice(0, eq).trim(), pair.slice(eq + 1).trim());
    }
    const location = response.headers.location;
    if (response.status < 300 || response.status >= 400 || !location) {
      throw new Error(`sign-in stopped at ${url} with ${response.status}`);
    }
    url = new URL(location, url).href;
  }
  throw new Error('sign-in: too many redirects');
}

/**
 * Signs the demo user in at a sandbox started with auto-login and answers the token record in
 * the form the app stores it.
 */
export async function signInAtSandbox(sandbox) {
  const verifier = base64url(randomBytes(32));
  const challenge = base64url(createHash('sha256').update(verifier).digest());
  const state = base64url(randomBytes(16));
  const start = new URL(`${sandbox.origin}${ISSUER_PATH}/auth`);
  const discovery = await request(sandbox, `${sandbox.origin}${ISSUER_PATH}/.well-known/openid-configuration`);
  const endpoints = JSON.parse(discovery.text);
  const authorization = new URL(endpoints.authorization_endpoint ?? start.href);
  authorization.search = new URLSearchParams({
    client_id: CLIENT_ID,
    redirect_uri: REDIRECT_URI,
    response_type: 'code',
    scope: 'openid profile',
    state,
    code_challenge: challenge,
    code_challenge_method: 'S256',
  }).toString();
  const returned = await authorize(sandbox, authorization.href);
  const code = returned.searchParams.get('code');
  if (!code || returned.searchParams.get('state') !== state) {
    throw new Error(`sign-in returned no usable code: ${returned.search}`);
  }
  const answer = await request(sandbox, endpoints.token_endpoint, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      grant_type: 'authorization_code',
      code,
      redirect_uri: REDIRECT_URI,
      client_id: CLIENT_ID,
      code_verifier: verifier,
    }).toString(),
  });
  if (answer.status !== 200) throw new Error(`token request failed: ${answer.status} ${answer.text}`);
  const tokens = JSON.parse(answer.text);
  return {
    profile: identityClaims(tokens.id_token),
    accessToken: tokens.access_token,
    refreshToken: tokens.refresh_token,
    idToken: tokens.id_token,
    expiresAt: Math.floor(Date.now() / 1000) + Number(tokens.expires_in ?? 3600),
    tokenType: tokens.token_type,
    scope: tokens.scope,
  };
}

/** Both steps: a fresh environment that opens signed in as the sandbox's demo user. */
export async function signedInEnvironment(sandbox, environment) {
  seedSignedIn(environment, await signInAtSandbox(sandbox));
  return environment;
}
