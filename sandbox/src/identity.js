// The identity service: an OpenID Connect provider at "/auth/system/openid" with the public
// client "orlune" (authorization code with PKCE S256, refresh tokens, RP-initiated logout) and one
// demo user whose sign-in completes by itself when auto-login is on, or through a small form.
import { generateKeyPairSync, randomBytes } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import express from 'express';
import Provider from 'oidc-provider';
import { createIdentityStore } from './identity-store.js';

export const ISSUER_PATH = '/auth/system/openid';
export const CLIENT_ID = 'orlune';
export const REDIRECT_URIS = ['http://localhost:8877/callback', 'orlune://oauth'];
/** Page origins allowed to call the token endpoint: the shell's pages and the browser-mode dev server. */
export const TOKEN_CORS_ORIGINS = ['orlune-app://localhost', 'http://127.0.0.1:1420', 'http://localhost:1420'];

export const DEMO_USER = {
  username: 'demo',
  sub: '8d2f6c1e-5a3b-4e79-b0c4-demo00000001',
  name: 'Dana Demo',
  given_name: 'Dana',
  family_name: 'Demo',
  email: 'dana.demo@example.com',
};

const html = (s) =>
  String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

function page(title, body) {
  return `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>${html(title)}</title>
<style>
body{font-family:system-ui,sans-serif;background:#f3f4f8;color:#1d2233;display:flex;justify-content:center;padding-top:10vh;margin:0}
main{background:#fff;border-radius:14px;box-shadow:0 4px 24px rgba(0,0,0,.08);padding:28px 32px;width:320px}
h1{font-size:1.25rem;margin:0 0 6px}p{color:#5b6275;font-size:.9rem;margin:0 0 18px}
label{display:block;font-size:.85rem;margin-bottom:6px}input{width:100%;box-sizing:border-box;padding:9px 10px;border:1px solid #cdd1dc;border-radius:8px;font-size:1rem;margin-bottom:16px}
button{width:100%;padding:10px;border:0;border-radius:8px;background:#4f5bd5;color:#fff;font-size:1rem;cursor:pointer;margin-bottom:8px}
button.secondary{background:#e6e8ef;color:#1d2233}.error{color:#c0392b}
</style></head><body><main>${body}</main></body></html>`;
}

/** Signing keys and cookie keys, made once and kept in the state folder. */
function loadKeys(stateDir) {
  const path = join(stateDir, 'identity-keys.json');
  if (existsSync(path)) return JSON.parse(readFileSync(path, 'utf8'));
  const rsa = generateKeyPairSync('rsa', { modulusLength: 2048 }).privateKey.export({ format: 'jwk' });
  const ec = generateKeyPairSync('ec', { namedCurve: 'P-256' }).privateKey.export({ format: 'jwk' });
  const keys = {
    jwks: [
      { ...rsa, kid: `rs-${randomBytes(6).toString('hex')}`, use: 'sig', alg: 'RS256' },
      { ...ec, kid: `es-${randomBytes(6).toString('hex')}`, use: 'sig', alg: 'ES256' },
    ],
    cookieKeys: [randomBytes(32).toString('base64url'), randomBytes(32).toString('base64url')],
  };
  writeFileSync(path, JSON.stringify(keys), { mode: 0o600 });
  return keys;
}

const unavailable = (res, scenario) =>
  res.status(503).json({ error: 'temporarily_unavailable', error_description: `The identity service is unavailable (sandbox scenario ${scenario}).` });

/**
 * The token endpoint's scenarios: "token-5xx" answers every request with 503, "refresh-5xx" every
 * refresh, and "refresh-revoked" revokes the grant of a refresh token when it is presented, so the
 * library answers invalid_grant and the grant's access tokens stop working too.
 */
function tokenScenarios(provider, scenarios) {
  if (scenarios.has('token-5xx')) return (_req, res) => unavailable(res, 'token-5xx');
  if (!scenarios.has('refresh-5xx') && !scenarios.has('refresh-revoked')) return (_req, _res, next) => next();
  // The library reads a body parsed here from req.body (it warns once that it did).
  const parse = express.urlencoded({ extended: false, limit: '16kb' });
  return (req, res, next) =>
    parse(req, res, async (err) => {
      if (err) return next(err);
      if (req.body?.grant_type !== 'refresh_token') return next();
      if (scenarios.has('refresh-5xx')) return unavailable(res, 'refresh-5xx');
      try {
        const refreshToken = await provider.RefreshToken.find(String(req.body.refresh_token ?? ''), { ignoreExpiration: true });
        if (refreshToken) {
          await (await provider.Grant.find(refreshToken.grantId))?.destroy();
          await refreshToken.destroy();
        }
        next();
      } catch (error) {
        next(error);
      }
    });
}

/**
 * Builds the identity service for the given origin ("https://127.0.0.1:<port>").
 * Returns the express router to mount at the root, `verifyAccessToken` and `close`.
 */
export function createIdentity({ origin, stateDir, autoLogin, accessTokenTtl, scenarios = new Set() }) {
  const issuer = `${origin}${ISSUER_PATH}`;
  const keys = loadKeys(stateDir);
  const store = createIdentityStore(join(stateDir, 'identity.json'));
  const picture = `${origin}/orlune-media/avatar/${DEMO_USER.username}.png`;

  const account = {
    accountId: DEMO_USER.sub,
    async claims() {
      const { sub, name, given_name, family_name, email } = DEMO_USER;
      return { sub, name, given_name, family_name, email, picture };
    },
  };

  const provider = new Provider(issuer, {
    adapter: store.Adapter,
    clients: [
      {
        client_id: CLIENT_ID,
        client_name: 'Orlune',
        application_type: 'native',
        token_endpoint_auth_method: 'none',
        redirect_uris: REDIRECT_URIS,
        post_logout_redirect_uris: REDIRECT_URIS,
        grant_types: ['authorization_code', 'refresh_token'],
        response_types: ['code'],
      },
    ],
    responseTypes: ['code'],
    pkce: { required: () => true },
    scopes: ['openid', 'offline_access'],
    claims: {
      openid: ['sub'],
      profile: ['name', 'given_name', 'family_name', 'email', 'picture'],
    },
    conformIdTokenClaims: false,
    findAccount: async (_ctx, sub) => (sub === DEMO_USER.sub ? account : undefined),
    jwks: { keys: keys.jwks },
    cookies: { keys: keys.cookieKeys },
    features: {
      devInteractions: { enabled: false },
      revocation: { enabled: true },
      rpInitiatedLogout: {
        enabled: true,
        logoutSource: async (ctx, form) => {
          ctx.body = page(
            'Sign out',
            `<h1>Sign out of the Orlune sandbox?</h1><p>You are signed in as ${html(DEMO_USER.name)}.</p>${form}
<button autofocus type="submit" form="op.logoutForm" value="yes" name="logout">Sign out</button>
<button class="secondary" type="submit" form="op.logoutForm">Stay signed in</button>`,
          );
        },
        postLogoutSuccessSource: async (ctx) => {
          ctx.body = page('Signed out', '<h1>Signed out</h1><p>You can close this window.</p>');
        },
      },
    },
    interactions: { url: (_ctx, interaction) => `${ISSUER_PATH}/interaction/${interaction.uid}` },
    // The first-party client needs no consent screen: the grant is made when it is first needed.
    loadExistingGrant: async (ctx) => {
      const { client, session } = ctx.oidc;
      const grantId = ctx.oidc.result?.consent?.grantId || session.grantIdFor(client.clientId);
      let grant = grantId ? await ctx.oidc.provider.Grant.find(grantId) : undefined;
      if (!grant && session.accountId) {
        grant = new ctx.oidc.provider.Grant({ clientId: client.clientId, accountId: session.accountId });
      }
      if (grant) {
        grant.addOIDCScope([...ctx.oidc.requestParamScopes].join(' '));
        await grant.save();
      }
      return grant;
    },
    issueRefreshToken: async (_ctx, client) => client.grantTypeAllowed('refresh_token'),
    rotateRefreshToken: () => true,
    expiresWithSession: async () => false,
    clientBasedCORS: (_ctx, origin) => TOKEN_CORS_ORIGINS.includes(origin),
    ttl: {
      AccessToken: () => accessTokenTtl,
      AuthorizationCode: () => 60,
      IdToken: () => 3600,
      Interaction: () => 3600,
      Grant: () => 30 * 24 * 3600,
      Session: () => 14 * 24 * 3600,
      RefreshToken: () => 30 * 24 * 3600,
    },
    renderError: async (ctx, out) => {
      ctx.type = 'html';
      const rows = Object.entries(out)
        .map(([k, v]) => `<p><strong>${html(k)}</strong>: ${html(v)}</p>`)
        .join('');
      ctx.body = page('Sign-in error', `<h1 class="error">Sign-in failed</h1>${rows}`);
    },
  });

  const router = express.Router();
  const base = `${ISSUER_PATH}/interaction/:uid`;

  const loginForm = (uid, error) =>
    page(
      'Sign in',
      `<h1>Orlune sandbox</h1><p>Sign in with the demo account.</p>
${error ? `<p class="error">${html(error)}</p>` : ''}
<form method="post" action="${ISSUER_PATH}/interaction/${html(uid)}/login">
<label for="username">User name</label><input id="username" name="username" value="${html(DEMO_USER.username)}" autofocus>
<button type="submit">Sign in</button></form>
<form method="post" action="${ISSUER_PATH}/interaction/${html(uid)}/abort"><button class="secondary" type="submit">Cancel</button></form>`,
    );

  router.get(base, async (req, res, next) => {
    try {
      const details = await provider.interactionDetails(req, res);
      if (details.prompt.name === 'login') {
        if (autoLogin) {
          await provider.interactionFinished(req, res, { login: { accountId: DEMO_USER.sub } }, { mergeWithLastSubmission: false });
          return;
        }
        res.type('html').send(loginForm(details.uid));
        return;
      }
      // Consent is normally satisfied by the grant made above; finish it the same way if asked.
      const grant = details.grantId
        ? await provider.Grant.find(details.grantId)
        : new provider.Grant({ accountId: details.session.accountId, clientId: details.params.client_id });
      const missing = details.prompt.details.missingOIDCScope;
      if (missing) grant.addOIDCScope(missing.join(' '));
      const grantId = await grant.save();
      await provider.interactionFinished(req, res, { consent: { grantId } }, { mergeWithLastSubmission: true });
    } catch (err) {
      next(err);
    }
  });

  router.post(`${base}/login`, express.urlencoded({ extended: false, limit: '16kb' }), async (req, res, next) => {
    try {
      const details = await provider.interactionDetails(req, res);
      const username = String(req.body?.username ?? '').trim();
      if (username !== DEMO_USER.username) {
        res.status(400).type('html').send(loginForm(details.uid, `Unknown user "${username}". Use "${DEMO_USER.username}".`));
        return;
      }
      await provider.interactionFinished(req, res, { login: { accountId: DEMO_USER.sub } }, { mergeWithLastSubmission: false });
    } catch (err) {
      next(err);
    }
  });

  router.post(`${base}/abort`, async (req, res, next) => {
    try {
      await provider.interactionFinished(
        req,
        res,
        { error: 'access_denied', error_description: 'The user cancelled the sign-in.' },
        { mergeWithLastSubmission: false },
      );
    } catch (err) {
      next(err);
    }
  });

  // Interaction errors (an expired or unknown interaction) answer with a page, not a crash.
  router.use(ISSUER_PATH, (err, _req, res, next) => {
    if (res.headersSent) return next(err);
    res.status(err.statusCode || err.status || 400).type('html').send(page('Sign-in error', `<h1 class="error">Sign-in failed</h1><p>${html(err.error_description || err.message)}</p>`));
  });

  // Preflights from other origins get no CORS grant (the library would echo any origin here and
  // refuse only the real request).
  router.options(`${ISSUER_PATH}/*`, (req, res, next) => {
    const origin = req.headers.origin;
    if (origin && !TOKEN_CORS_ORIGINS.includes(origin)) {
      res.status(204).end();
      return;
    }
    next();
  });

  router.post(`${ISSUER_PATH}/token`, tokenScenarios(provider, scenarios));
  router.use(ISSUER_PATH, provider.callback());

  async function verifyAccessToken(token) {
    if (typeof token !== 'string' || !token) return null;
    const accessToken = await provider.AccessToken.find(token);
    if (!accessToken || accessToken.clientId !== CLIENT_ID) return null;
    const grant = await provider.Grant.find(accessToken.grantId);
    if (!grant) return null;
    return { accountId: accessToken.accountId, scope: accessToken.scope };
  }

  return { provider, router, verifyAccessToken, issuer, close: () => store.close() };
}
