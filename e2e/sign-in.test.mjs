// Sign-in against the sandbox's identity service, the way the app does it: loopback listener,
// the system browser through the opener, the code exchange from the page, then a console API
// call through the shell's HTTP facility.
import assert from 'node:assert/strict';
import { connect } from 'node:net';
import { after, before, describe, it } from 'node:test';

import { SHELL_FETCH } from './lib/page-scripts.mjs';
import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';

// A connection to the loopback listener; `ended` settles once the listener closes it.
function loopbackConnection() {
  return new Promise((resolve, reject) => {
    const socket = connect({ host: '127.0.0.1', port: 8877 });
    const ended = new Promise((settle) => {
      socket.on('close', settle);
      socket.on('end', settle);
    });
    socket.on('error', () => {}); // a reset counts as closed, through 'close'
    socket.once('connect', () => resolve({ socket, ended }));
    socket.once('error', reject);
  });
}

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

  it('completes while idle, trickling and stray connections hold the loopback port', async () => {
    const begun = await shell.session.executeAsync(
      `const issuer = args[0] + '/auth/system/openid';
      const redirectUri = 'http://localhost:8877/callback';
      const b64url = (bytes) => btoa(String.fromCharCode(...new Uint8Array(bytes)))
        .replace(/\\+/g, '-').replace(/\\//g, '_').replace(/=+$/, '');
      const verifier = b64url(crypto.getRandomValues(new Uint8Array(32)));
      const challenge = b64url(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier)));
      const state = b64url(crypto.getRandomValues(new Uint8Array(16)));
      const discovery = await (await fetch(issuer + '/.well-known/openid-configuration')).json();
      let settle;
      const callback = new Promise((resolve, reject) => { settle = { resolve, reject }; });
      await window.__ORLUNE__.listen('oauth-loopback-callback', (url) => settle.resolve(url));
      await window.__ORLUNE__.listen('oauth-loopback-error', (message) => settle.reject(new Error(message)));
      await window.__ORLUNE__.invoke('oauth_begin_loopback', { redirectUri });
      const authorize = new URL(discovery.authorization_endpoint);
      for (const [k, v] of Object.entries({ client_id: 'orlune', response_type: 'code', scope: 'openid profile',
          redirect_uri: redirectUri, code_challenge: challenge, code_challenge_method: 'S256', state })) {
        authorize.searchParams.set(k, v);
      }
      window.__signIn = { callback, verifier, state, redirectUri, tokenEndpoint: discovery.token_endpoint,
        authorize: authorize.href };
      return true;`,
      [sandbox.origin],
    );
    assert.equal(begun.ok, true, begun.error);

    // Before the browser comes: speculative connections that never send, a peer that sends its
    // request line a byte at a time and never ends it, and strays with half or garbled lines.
    const idle = await Promise.all([1, 2, 3].map(loopbackConnection));
    const trickler = await loopbackConnection();
    trickler.socket.write('GET /callback?co');
    const trickle = setInterval(() => trickler.socket.write('d'), 500);
    const strays = await Promise.all(Array.from({ length: 40 }, loopbackConnection));
    strays.forEach(({ socket }, i) => socket.write(i % 2 ? 'GET /callback?co' : Buffer.from([0xff, 0xfe, 0x20])));

    try {
      const result = await shell.session.executeAsync(
        `const signIn = window.__signIn;
        await window.__ORLUNE__.invoke('opener.open_url', { url: signIn.authorize });
        const returned = new URL(await signIn.callback);
        if (returned.searchParams.get('state') !== signIn.state) throw new Error('state mismatch');
        const tokenResponse = await fetch(signIn.tokenEndpoint, {
          method: 'POST',
          headers: { 'content-type': 'application/x-www-form-urlencoded' },
          body: new URLSearchParams({ grant_type: 'authorization_code', client_id: 'orlune',
            code: returned.searchParams.get('code'), redirect_uri: signIn.redirectUri,
            code_verifier: signIn.verifier }),
        });
        const tokens = await tokenResponse.json();
        return { returnedTo: returned.origin + returned.pathname, tokenType: tokens.token_type };`,
      );
      assert.equal(result.ok, true, `${result.error}\n${environment.browserLog()}`);
      assert.equal(result.value.returnedTo, 'http://localhost:8877/callback');
      assert.equal(result.value.tokenType, 'Bearer');
    } finally {
      clearInterval(trickle);
    }
    // The listener stopped after the redirect and closed every connection it still held.
    await Promise.all([...idle, trickler].map(({ ended }) => ended));
    strays.forEach(({ socket }) => socket.destroy());
  });
});
