#!/usr/bin/env node
// `npm start`: runs the sandbox in the foreground until interrupted. Once it answers, stdout gets
// exactly one line: "Sandbox ready at https://127.0.0.1:<port> (CA: <path of ca.crt>)".
import https from 'node:https';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// Libraries print notices with console.log/info; stdout is reserved for the ready line.
console.log = console.error;
console.info = console.error;

const here = dirname(fileURLToPath(import.meta.url));
const { startSandbox, ISSUER_PATH } = await import('./server.js');
const { parseScenarios } = await import('./scenarios.js');

function fail(message) {
  console.error(`sandbox: ${message}`);
  process.exit(1);
}

function intFromEnv(name, fallback, min) {
  const raw = process.env[name];
  if (raw === undefined || raw === '') return fallback;
  if (!/^\d+$/.test(raw.trim()) || Number(raw) < min) fail(`${name} must be a whole number of at least ${min}, got "${raw}"`);
  return Number(raw);
}

const port = intFromEnv('SANDBOX_PORT', 8443, 0);
if (port > 65535) fail('SANDBOX_PORT must be at most 65535');
let scenarios;
try {
  scenarios = parseScenarios(process.env.SANDBOX_SCENARIOS);
} catch (err) {
  fail(`SANDBOX_SCENARIOS: ${err.message}`);
}
const options = {
  port,
  stateDir: resolve(process.env.SANDBOX_STATE_DIR || join(here, '..', '.state')),
  autoLogin: process.env.SANDBOX_AUTO_LOGIN === '1',
  accessTokenTtl: intFromEnv('SANDBOX_ACCESS_TOKEN_TTL', 3600, 1),
  launchMs: intFromEnv('SANDBOX_LAUNCH_MS', 4000, 0),
  slowMs: intFromEnv('SANDBOX_SLOW_MS', 20000, 0),
  regenerateWindowMs: intFromEnv('SANDBOX_REGENERATE_MS', 120000, 0),
  log: process.env.SANDBOX_LOG === '1',
  foreignPort: intFromEnv('SANDBOX_FOREIGN_PORT', 0, 0),
  scenarios,
};

let sandbox;
try {
  sandbox = await startSandbox(options);
} catch (err) {
  fail(err.code === 'EADDRINUSE' ? `port ${port} is already in use (set SANDBOX_PORT)` : err.message);
}

// Ready means answering: one discovery request through TLS with the sandbox's own CA.
await new Promise((resolveReady, reject) => {
  const req = https.get(`${sandbox.origin}${ISSUER_PATH}/.well-known/openid-configuration`, { ca: readFileSync(sandbox.caPath) }, (res) => {
    res.resume();
    res.statusCode === 200 ? resolveReady() : reject(new Error(`discovery answered ${res.statusCode}`));
  });
  req.on('error', reject);
}).catch((err) => fail(`did not answer: ${err.message}`));

process.stdout.write(`Sandbox ready at ${sandbox.origin} (CA: ${sandbox.caPath})\n`);

// A request that trips over a bug must not take the platform down for everyone else.
process.on('uncaughtException', (err) => console.error(`[sandbox] uncaught: ${err.stack || err.message}`));
process.on('unhandledRejection', (err) => console.error(`[sandbox] unhandled rejection: ${err?.stack || err}`));

let stopping = false;
async function stop() {
  if (stopping) return;
  stopping = true;
  await sandbox.close();
  process.exit(0);
}
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
