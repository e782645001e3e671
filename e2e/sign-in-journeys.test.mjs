// Sign-in as a user meets it in the real shell against the sandbox: the login page's button, the
// system browser following the identity service, the loopback listener, the tokens in the app
// store file, and what happens to them on later starts.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import {
  CATALOG_SHOWN,
  LOGIN_SHOWN,
  TOKEN_PATH,
  signInThroughApp,
  storedTokens,
  waitForStoredTokens,
} from './lib/signed-in.mjs';

// The route path: the main window opens "/index.html", which is the route "/".
const PATH = "return location.pathname.replace(/(^|\\/)index\\.html$/, '/').replace(/\\.html$/, '');";

describe('signing in through the login page', () => {
  let sandbox;
  let environment;
  let shell;

  before(async () => {
    sandbox = await startSandbox({ env: { SANDBOX_LOG: '1' } });
    environment = freshEnvironment({ browserFollows: true, extraCaFile: sandbox.caFile });
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('signs in with the Velcor ID button and lands on the catalogue', async () => {
    shell = await startShell(environment);
    const { session } = shell;
    // Nobody is signed in: the gate sends the start page to the login page.
    await session.waitFor(LOGIN_SHOWN, { timeoutMs: 30_000 });
    assert.equal(await session.execute(PATH), '/login');
    assert.equal(storedTokens(environment), null);

    const record = await signInThroughApp(session, environment);
    assert.equal(await session.execute(PATH), '/');
    assert.equal(record.tokenType, 'Bearer');
    assert.ok(record.accessToken && record.idToken && record.expiresAt > Date.now() / 1000);
    assert.equal(record.profile.name, 'Dana Demo');

    // The browser was sent to the identity service with the loopback redirect and PKCE.
    const authorize = new URL(environment.openedUrls()[0]);
    assert.equal(authorize.origin, sandbox.origin);
    assert.equal(authorize.searchParams.get('redirect_uri'), 'http://localhost:8877/callback');
    assert.equal(authorize.searchParams.get('code_challenge_method'), 'S256');
    // The token record travels in no address the browser was given.
    assert.ok(!environment.browserLog().includes(record.refreshToken));
    assert.ok(!environment.browserLog().includes(record.accessToken));
  });

  it('stays signed in after a restart, with exactly one refresh', async () => {
    await shell.stop();
    shell = undefined;
    const before = storedTokens(environment);
    const tokenRequests = sandbox.requests('POST', TOKEN_PATH);

    shell = await startShell(environment);
    await shell.session.waitFor(CATALOG_SHOWN, { timeoutMs: 30_000 });
    const after = await waitForStoredTokens(
      environment,
      (record) => record?.refreshToken && record.refreshToken !== before.refreshToken,
    );
    // Give a second opening refresh the time to show itself, were there one.
    await sleep(2000);
    assert.equal(sandbox.requests('POST', TOKEN_PATH), tokenRequests + 1);
    assert.notEqual(after.accessToken, before.accessToken);
    assert.equal(await shell.session.execute(PATH), '/');
  });
});

describe('a short access-token lifetime', () => {
  let sandbox;
  let environment;
  let shell;

  before(async () => {
    // 65 s: the next refresh is due 60 s ahead of expiry, so about 5 s after each token.
    sandbox = await startSandbox({ env: { SANDBOX_LOG: '1', SANDBOX_ACCESS_TOKEN_TTL: '65' } });
    environment = freshEnvironment({ browserFollows: true, extraCaFile: sandbox.caFile });
    shell = await startShell(environment);
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('is refreshed before it expires while the app runs', async () => {
    await signInThroughApp(shell.session, environment);
    const first = storedTokens(environment);
    const afterSignIn = sandbox.requests('POST', TOKEN_PATH);
    // The page that the sign-in loads may make its opening refresh at once; a refresh that is due
    // comes about 5 s after each token, so two more token requests include at least one of those.
    for (let waited = 0; sandbox.requests('POST', TOKEN_PATH) < afterSignIn + 2; waited += 200) {
      assert.ok(waited < 30_000, 'no refresh within 30 s');
      await sleep(200);
    }
    const next = await waitForStoredTokens(
      environment,
      (record) => Boolean(record?.accessToken) && record.expiresAt > first.expiresAt,
      { timeoutMs: 10_000 },
    );
    assert.ok(Date.now() / 1000 < first.expiresAt, 'the new token came after the old one expired');
    assert.ok(next.expiresAt > first.expiresAt);
    assert.equal(await shell.session.execute(PATH), '/');
    assert.equal(await shell.session.execute(CATALOG_SHOWN), true);
  });
});

describe('a revoked refresh token', () => {
  let sandbox;
  let environment;
  let shell;

  before(async () => {
    sandbox = await startSandbox({ env: { SANDBOX_LOG: '1', SANDBOX_SCENARIOS: 'refresh-revoked' } });
    environment = freshEnvironment({ browserFollows: true, extraCaFile: sandbox.caFile });
    shell = await startShell(environment);
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('sends the user to the login page and forgets the tokens', async () => {
    const { session } = shell;
    await session.waitFor(LOGIN_SHOWN, { timeoutMs: 30_000 });
    await session.clickWith(await session.findElement('[data-screen="login"] button[data-variant="primary"]'));
    // The code exchange gives tokens; the page that starts with them refreshes them (its
    // window's opening refresh) and is refused: the user is back on the login page.
    const refused = `[sandbox] POST ${TOKEN_PATH} 400`;
    for (let tries = 0; !sandbox.output().includes(refused); tries += 1) {
      assert.ok(tries < 300, `no refused refresh:\n${sandbox.output()}`);
      await sleep(100);
    }
    const tokenLines = sandbox.output().split('\n').filter((line) => line.includes(` ${TOKEN_PATH} `));
    assert.match(tokenLines[0], / 200 /);
    await session.waitFor(LOGIN_SHOWN, { timeoutMs: 30_000 });
    assert.equal(await session.execute(PATH), '/login');
    assert.equal(await session.execute(CATALOG_SHOWN), false);
    await waitForStoredTokens(environment, (record) => record === null);
  });
});
