import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { REDIRECT_URI, api, browse, decodeJwt, signIn, startSandbox } from './helpers.js';

let sandbox;
before(async () => {
  sandbox = await startSandbox({ SANDBOX_ACCESS_TOKEN_TTL: '2' });
});
after(() => sandbox?.stop());

const form = (fields) => ({
  method: 'POST',
  headers: { 'content-type': 'application/x-www-form-urlencoded' },
  body: new URLSearchParams(fields).toString(),
});

test('the ready line names the origin and the CA file', () => {
  assert.match(sandbox.readyLine, /^Sandbox ready at https:\/\/127\.0\.0\.1:\d+ \(CA: \/.+\/ca\.crt\)$/);
});

test('PKCE code flow signs the demo user in; expiry gives 401 and a refresh rotates the refresh token', async () => {
  const { discovery, state, back, status, tokens } = await signIn(sandbox);
  assert.equal(discovery.issuer, `${sandbox.origin}/auth/system/openid`);
  assert.deepEqual(discovery.code_challenge_methods_supported, ['S256']);
  assert.ok(discovery.end_session_endpoint);
  assert.equal(back.searchParams.get('state'), state);
  assert.equal(status, 200);
  assert.equal(tokens.token_type, 'Bearer');
  assert.equal(tokens.expires_in, 2);
  assert.ok(tokens.refresh_token, 'refresh token issued without offline_access');
  const claims = decodeJwt(tokens.id_token);
  assert.equal(claims.aud, 'orlune');
  assert.equal(claims.iss, discovery.issuer);
  for (const claim of ['sub', 'name', 'given_name', 'family_name', 'email', 'picture']) assert.ok(claims[claim], claim);

  // The access token works, then expires (no timing assumption: poll until it does).
  assert.equal((await api(sandbox, tokens.access_token, 'GET', '/u-api/bff-console/v1/me/home-page')).status, 200);
  let expired;
  do {
    await new Promise((r) => setTimeout(r, 250));
    expired = await api(sandbox, tokens.access_token, 'GET', '/u-api/bff-console/v1/me/home-page');
  } while (expired.status === 200);
  assert.equal(expired.status, 401);
  assert.equal(typeof expired.body.message, 'string');

  const refresh = (token) =>
    sandbox.fetch(discovery.token_endpoint, form({ grant_type: 'refresh_token', refresh_token: token, client_id: 'orlune' }));
  const refreshed = await (await refresh(tokens.refresh_token)).json();
  assert.ok(refreshed.access_token);
  assert.notEqual(refreshed.refresh_token, tokens.refresh_token);
  assert.equal((await api(sandbox, refreshed.access_token, 'GET', '/u-api/bff-console/v1/me/home-page')).status, 200);

  // The rotated-out refresh token is refused.
  const reused = await refresh(tokens.refresh_token);
  assert.equal(reused.status, 400);
  assert.equal((await reused.json()).error, 'invalid_grant');
});

test('an authorization request without PKCE is refused', async () => {
  const url = new URL(`${sandbox.origin}/auth/system/openid/auth`);
  url.search = new URLSearchParams({ client_id: 'orlune', redirect_uri: REDIRECT_URI, response_type: 'code', scope: 'openid profile', state: 's1' });
  const back = await browse(sandbox, url.href);
  assert.equal(back.searchParams.get('error'), 'invalid_request');
  assert.equal(back.searchParams.get('code'), null);
});

test('the token endpoint allows CORS from the app page origins only', async () => {
  const { discovery, tokens } = await signIn(sandbox);
  const call = (origin, token) =>
    sandbox.fetch(discovery.token_endpoint, {
      ...form({ grant_type: 'refresh_token', refresh_token: token, client_id: 'orlune' }),
      headers: { 'content-type': 'application/x-www-form-urlencoded', origin },
    });
  const allowed = await call('orlune-app://localhost', tokens.refresh_token);
  assert.equal(allowed.status, 200);
  assert.equal(allowed.headers.get('access-control-allow-origin'), 'orlune-app://localhost');
  const refreshed = await allowed.json();
  const preflight = (origin) =>
    sandbox.fetch(discovery.token_endpoint, {
      method: 'OPTIONS',
      headers: { origin, 'access-control-request-method': 'POST', 'access-control-request-headers': 'content-type' },
    });
  assert.equal((await preflight('http://localhost:1420')).headers.get('access-control-allow-origin'), 'http://localhost:1420');
  assert.equal((await preflight('https://elsewhere.example')).headers.get('access-control-allow-origin'), null);
  const denied = await call('https://elsewhere.example', refreshed.refresh_token);
  assert.equal(denied.status, 400);
  assert.equal(denied.headers.get('access-control-allow-origin'), null);
});

test('end session returns to the registered post-logout address', async () => {
  const { discovery, tokens } = await signIn(sandbox);
  const url = new URL(discovery.end_session_endpoint);
  url.search = new URLSearchParams({ id_token_hint: tokens.id_token, post_logout_redirect_uri: REDIRECT_URI, state: 'bye' });
  const page = await sandbox.fetch(url.href);
  const cookie = page.headers.getSetCookie().map((c) => c.split(';')[0]).join('; ');
  const html = await page.text();
  const action = /<form[^>]*action="([^"]+)"/.exec(html)[1];
  const xsrf = /name="xsrf" value="([^"]+)"/.exec(html)[1];
  const confirm = await sandbox.fetch(new URL(action, url).href, {
    ...form({ xsrf, logout: 'yes' }),
    headers: { 'content-type': 'application/x-www-form-urlencoded', cookie },
  });
  assert.equal(confirm.status, 303);
  const target = new URL(confirm.headers.get('location'));
  assert.equal(`${target.origin}${target.pathname}`, REDIRECT_URI);
  assert.equal(target.searchParams.get('state'), 'bye');
});
