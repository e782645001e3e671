// An already signed-in start: the sandbox's demo user signs in from the test process (code flow
// with PKCE, auto-login), and the tokens are written into the app's store the way the app keeps
// them, so the shell opens signed in without a trip through the system browser.
import { createHash, randomBytes } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import { join } from 'node:path';

const ISSUER_PATH = '/auth/system/openid';
const CLIENT_ID = 'orlune';
const REDIRECT_URI = 'http://localhost:8877/callback';
const TOKENS_STORE_KEY = 'orlune.auth.tokens';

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

/** Writes the token record into a fresh environment's app store before the shell starts. */
export function seedSignedIn(environment, record) {
  mkdirSync(environment.appDataDir, { recursive: true });
  const file = join(environment.appDataDir, 'orlune.app.json');
  let store = {};
  try {
    store = JSON.parse(readFileSync(file, 'utf8'));
  } catch {
    // no store yet
  }
  store[TOKENS_STORE_KEY] = JSON.stringify(record);
  writeFileSync(file, `${JSON.stringify(store, null, 2)}\n`, { mode: 0o600 });
}

/** Both steps: a fresh environment that opens signed in as the sandbox's demo user. */
export async function signedInEnvironment(sandbox, environment) {
  seedSignedIn(environment, await signInAtSandbox(sandbox));
  return environment;
}
