// Assembles the sandbox platform on one HTTPS origin of the loopback interface:
//   /auth/system/openid/...   identity service (OpenID Connect)
//   /u-api/...                console API (bff-console, agents service, secrets service)
//   /agents/<id>/...          A2A agents
//   /orlune-media/...         media host (category pictures, the demo user's avatar)
import { readFileSync, mkdirSync } from 'node:fs';
import https from 'node:https';
import { resolve } from 'node:path';
import express from 'express';
import { createAgentsHost } from './agents-host.js';
import { ensureCertificates } from './certs.js';
import { createConsoleApi } from './console-api.js';
import { HttpError, cors, requireOwnOrigin, requireToken, sendError } from './http-util.js';
import { DEMO_USER, ISSUER_PATH, createIdentity } from './identity.js';
import { Platform } from './platform.js';
import { avatarPicture, categoryPicture } from './png.js';
import { catalogFor } from './catalog.js';
import { seedScenarios } from './scenario-seeds.js';
import { SCENARIOS } from './scenarios.js';

export const HOST = '127.0.0.1';

function listen(server, port) {
  return new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(port, HOST, () => {
      server.off('error', reject);
      resolveListen();
    });
  });
}

function media() {
  const router = express.Router();
  const send = (res, png) => {
    res.setHeader('Content-Type', 'image/png');
    res.setHeader('Cache-Control', 'public, max-age=3600');
    res.setHeader('Cross-Origin-Resource-Policy', 'cross-origin');
    res.end(png);
  };
  router.get(`/avatar/${DEMO_USER.username}.png`, (_req, res) => send(res, avatarPicture()));
  router.get('/:category.png', (req, res) => {
    const png = categoryPicture(req.params.category);
    if (!png) return sendError(res, 404, `no picture "${req.params.category}"`);
    send(res, png);
  });
  return router;
}

/**
 * "card-foreign-host": a second listener, another origin on the loopback interface, that serves the
 * same platform (so a client that follows the card would get its answers) and writes one stderr
 * line per connection and per request: "[foreign-host] connection", "[foreign-host] GET /path".
 */
async function startForeignHost(tls, port, app) {
  const server = https.createServer(tls);
  server.on('secureConnection', () => console.error('[foreign-host] connection'));
  server.on('request', (req, res) => {
    console.error(`[foreign-host] ${req.method} ${req.url.split('?')[0]}`);
    app(req, res);
  });
  server.on('clientError', (_err, socket) => socket.destroy());
  await listen(server, port);
  return server;
}

/**
 * Starts the sandbox. Options: port (0 for any free one), stateDir, autoLogin, accessTokenTtl
 * (seconds), launchMs (time from creation to a running agent), slowMs (length of a slow agent's
 * run), regenerateWindowMs (how long a regenerate request waits for its task), log (one stderr line
 * per request), scenarios (a Set of scenario words, see scenarios.js), foreignPort (the port of the
 * foreign listener of "card-foreign-host", 0 for any free one). Resolves with { origin, port,
 * foreignOrigin (only with that scenario), caPath, serverCertPath, close }.
 */
export async function startSandbox({
  port = 8443,
  stateDir,
  autoLogin = false,
  accessTokenTtl = 3600,
  launchMs = 4000,
  slowMs = 20000,
  regenerateWindowMs = 120_000,
  log = false,
  scenarios = new Set(),
  foreignPort = 0,
}) {
  stateDir = resolve(stateDir);
  mkdirSync(stateDir, { recursive: true, mode: 0o700 });
  const certs = ensureCertificates(stateDir);
  const tls = { key: readFileSync(certs.serverKey), cert: readFileSync(certs.serverCert) };
  const server = https.createServer(tls);
  await listen(server, port);
  const actualPort = server.address().port;
  const origin = `https://${HOST}:${actualPort}`;

  const identity = createIdentity({ origin, stateDir, autoLogin, accessTokenTtl, scenarios });
  const platform = new Platform({ stateDir, origin, launchMs, regenerateWindowMs, scenarios, catalog: catalogFor(scenarios, SCENARIOS) });
  seedScenarios(platform, scenarios);
  const app = express();
  const foreignServer = scenarios.has('card-foreign-host') ? await startForeignHost(tls, foreignPort, app) : undefined;
  const foreignOrigin = foreignServer ? `https://${HOST}:${foreignServer.address().port}` : undefined;
  app.disable('x-powered-by');
  app.set('etag', false);

  if (log) {
    // Paths only: query strings and bodies can carry codes and tokens. Of a body, only the method
    // of a JSON-RPC call to an agent is named. A line is written when the exchange ends, also when
    // the client hung up first (a stream it stopped reading).
    app.use((req, res, next) => {
      const started = Date.now();
      res.on('close', () => {
        const rpc = typeof req.body?.jsonrpc === 'string' && typeof req.body.method === 'string' ? ` ${req.body.method.replace(/[^\w/.-]/g, '?')}` : '';
        const cut = res.writableFinished ? '' : ' (closed by the client)';
        console.error(`[sandbox] ${req.method} ${req.originalUrl.split('?')[0]} ${res.statusCode} ${Date.now() - started} ms${rpc}${cut}`);
      });
      next();
    });
  }

  app.get('/', (_req, res) => {
    res.json({
      name: 'Orlune sandbox platform',
      issuer: identity.issuer,
      consoleApi: `${origin}/u-api`,
      agents: `${origin}/agents/<agent id>`,
      media: `${origin}/orlune-media/<category>.png`,
      scenarios: [...scenarios],
      ...(foreignOrigin ? { foreignHost: foreignOrigin } : {}),
    });
  });
  app.use(identity.router);
  app.use('/orlune-media', cors, media());
  // The console API answers no CORS: the app reaches it through the shell, never from a page.
  app.use('/u-api', requireToken(identity.verifyAccessToken), requireOwnOrigin(origin), createConsoleApi({ platform, origin, scenarios }));
  app.use('/agents', cors, createAgentsHost({ platform, verifyAccessToken: identity.verifyAccessToken, origin, slowMs, scenarios, foreignOrigin }));

  app.use((req, res) => sendError(res, 404, `no route for ${req.method} ${req.originalUrl.split('?')[0]}`));
  // Last resort: a client's mistake or a bug answers with JSON, never ends the process.
  app.use((err, req, res, _next) => {
    if (err instanceof HttpError) return sendError(res, err.status, err.message);
    const status = Number.isInteger(err.status) && err.status >= 400 && err.status < 500 ? err.status : 500;
    if (status === 500) console.error(`[sandbox] ${req.method} ${req.originalUrl.split('?')[0]} failed: ${err.stack || err.message}`);
    if (res.headersSent) return res.end();
    sendError(res, status, status === 500 ? 'internal error' : err.message);
  });

  server.on('request', app);
  server.on('clientError', (_err, socket) => socket.destroy());

  let closed = false;
  async function close() {
    if (closed) return;
    closed = true;
    for (const listener of [server, foreignServer].filter(Boolean)) {
      listener.closeAllConnections?.();
      await new Promise((r) => listener.close(() => r()));
    }
    platform.flush();
    identity.close();
  }

  return {
    origin,
    port: actualPort,
    foreignOrigin,
    issuer: identity.issuer,
    caPath: certs.caCert,
    serverCertPath: certs.serverCert,
    stateDir,
    close,
    flush: () => platform.flush(),
  };
}

export { ISSUER_PATH };
