// Sign-in against the sandbox's identity service, the way the app does it: loopback listener,
// the system browser through the opener, the code exchange from the page, then a console API
// call through the shell's HTTP facility.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { SHELL_FETCH } from './lib/page-scripts.mjs';
import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';

describe('sign-in against the sandbox platform', () => {
  let sandbox;
  let environment;
  let shell;

  before(async () => {
    sandbox = await startSandbox({ autoLogin: true });
    environment = freshEnvironment({ browserFollows: true, extraCaFile: sandbox.caFile });
    shell = await startShell(environment);
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('gets tokens through the loopback redirect and calls the console API with them', async () => {
    const result = await shell.session.executeAsync(
      `const issuer = args[0] + '/auth/system/openid';
      const redirectUri = 'http://localhost:8877/callback';
      const b64url = (bytes) => btoa(String.fromCharCode(...new Uint8Array(bytes)))
        .replace(/\\+/g, '-').replace(/\\//g, '_').replace(/=+$/, '');
      const verifier = b64url(crypto.getRandomValues(new Uint8Array(32)));
      const challenge = b64url(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier)));
      const state = b64url(crypto.getRandomValues(new Uint8Array(16)));

      const discovery = await (await fetch(issuer + '/.well-known/openid-configuration')).json();
      const callback = new Promise((resolve, reject) => {
        window.__ORLUNE__.listen('oauth-loopback-callback', resolve);
        window.__ORLUNE__.listen('oauth-loopback-error', reject);
      });
      await new Promise((r) => setTimeout(r, 50));
      await window.__ORLUNE__.invoke('oauth_begin_loopback', { redirectUri });
      const authorize = new URL(discovery.authorization_endpoint);
      for (const [k, v] of Object.entries({ client_id: 'orlune', response_type: 'code', scope: 'openid profile',
          redirect_uri: redirectUri, code_challenge: challenge, code_challenge_method: 'S256', state })) {
        authorize.searchParams.set(k, v);
      }
      await window.__ORLUNE__.invoke('opener.open_url', { url: authorize.href });
      const returned = new URL(await callback);
      if (returned.searchParams.get('state') !== state) throw new Error('state mismatch');

      const tokenResponse = await fetch(discovery.token_endpoint, {
        method: 'POST',
        headers: { 'content-type': 'application/x-www-form-urlencoded' },
        body: new URLSearchParams({ grant_type: 'authorization_code', client_id: 'orlune',
          code: returned.searchParams.get('code'), redirect_uri: redirectUri, code_verifier: verifier }),
      });
      const tokens = await tokenResponse.json();
      if (!tokens.access_token) throw new Error('no token: ' + JSON.stringify(tokens));

      return { returnedTo: returned.origin + returned.pathname, accessToken: tokens.access_token,
        tokenType: tokens.token_type, hasRefresh: Boolean(tokens.refresh_token) };`,
      [sandbox.origin],
    );
    assert.equal(result.ok, true, `${result.error}\n${environment.browserLog()}`);
    assert.equal(result.value.returnedTo, 'http://localhost:8877/callback');
    assert.equal(result.value.tokenType, 'Bearer');
    assert.equal(result.value.hasRefresh, true);

    // The console API through the shell's HTTP facility, with the bearer token.
    const home = await shell.session.executeAsync(SHELL_FETCH, [
      `${sandbox.origin}/u-api/bff-console/v1/me/home-page`,
      [['Authorization', `Bearer ${result.value.accessToken}`], ['Accept', 'application/json']],
    ]);
    assert.equal(home.ok, true, home.error);
    assert.equal(home.value.status, 200);
    const project = JSON.parse(home.value.text).last_project_id;
    assert.equal(typeof project, 'string');

    // A changing request passes the platform's Origin rule only with the API's own origin, which
    // the facility sends when the page gives it; left to itself it sends the page's origin.
    const bearer = ['Authorization', `Bearer ${result.value.accessToken}`];
    const unknownSession = `${sandbox.origin}/u-api/ai-agents/v1/${project}/orlune/sessions/no-such-session`;
    const withApiOrigin = await shell.session.executeAsync(SHELL_FETCH, [
      unknownSession,
      [bearer, ['Origin', sandbox.origin], ['Referer', `${sandbox.origin}/`]],
      'DELETE',
    ]);
    assert.equal(withApiOrigin.ok, true, withApiOrigin.error);
    assert.equal(withApiOrigin.value.status, 404, withApiOrigin.value.text);
    const withPageOrigin = await shell.session.executeAsync(SHELL_FETCH, [unknownSession, [bearer], 'DELETE']);
    assert.equal(withPageOrigin.value.status, 403, withPageOrigin.value.text);
  });
});
