// Sign-in through the app's own login page, and what the sign-in left in the app store file.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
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
 * Starts the environment signed in without the identity service: an access token alone, valid
 * for an hour and with nothing to refresh, so the auth gate opens on the page the shell loads.
 * For runs that test the shell rather than signing in (the token means nothing to the sandbox).
 */
export function seedSignedIn(environment) {
  mkdirSync(environment.appDataDir, { recursive: true });
  const file = join(environment.appDataDir, STORE_FILE);
  const store = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : {};
  store[TOKENS_KEY] = JSON.stringify({
    accessToken: 'seeded-access-token',
    expiresAt: Math.floor(Date.now() / 1000) + 3600,
  });
  writeFileSync(file, JSON.stringify(store, null, 2));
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
