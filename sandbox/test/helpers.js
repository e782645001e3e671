// Test helpers: a sandbox started through its real entry point on a free port in a temporary
// state folder, a fetch that trusts the sandbox's CA, and a scripted browser for sign-in.
import { spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import https from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Readable } from 'node:stream';
import { fileURLToPath } from 'node:url';

const entry = fileURLToPath(new URL('../src/main.js', import.meta.url));

export const REDIRECT_URI = 'http://localhost:8877/callback';

/**
 * Starts `node src/main.js` and waits for its ready line. A given stateDir is reused and kept;
 * otherwise a temporary one is made and removed by stop().
 */
export async function startSandbox(env = {}, { stateDir: reuse } = {}) {
  const stateDir = reuse ?? mkdtempSync(join(tmpdir(), 'orlune-sandbox-test-'));
  const child = spawn(process.execPath, [entry], {
    env: { ...process.env, SANDBOX_PORT: '0', SANDBOX_STATE_DIR: stateDir, SANDBOX_AUTO_LOGIN: '1', SANDBOX_LAUNCH_MS: '600', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const line = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.slice(0, out.indexOf('\n')));
    });
    child.once('exit', (code) => reject(new Error(`sandbox exited with ${code}: ${stderr}`)));
  }).catch((err) => {
    if (!reuse) rmSync(stateDir, { recursive: true, force: true });
    throw err;
  });
  const match = /^Sandbox ready at (https:\/\/127\.0\.0\.1:(\d+)) \(CA: (.+)\)$/.exec(line);
  if (!match) throw new Error(`unexpected ready line: ${line}`);
  const ca = readFileSync(match[3]);
  return {
    origin: match[1],
    port: match[2],
    caPath: match[3],
    readyLine: line,
    stateDir,
    /** Everything written to stderr so far (with SANDBOX_LOG, one line per request). */
    stderr: () => stderr,
    fetch: (url, init) => caFetch(ca, url, init),
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      if (!reuse) rmSync(stateDir, { recursive: true, force: true });
    },
  };
}

/** A fetch over node:https that trusts the given CA; answers are standard Response objects. */
export function caFetch(ca, url, init = {}) {
  return new Promise((resolve, reject) => {
    const target = new URL(url instanceof Request ? url.url : String(url));
    const headers = new Headers(init.headers ?? {});
    const req = https.request(
      target,
      { method: init.method ?? 'GET', headers: Object.fromEntries(headers), ca, signal: init.signal },
      (res) => {
        const responseHeaders = new Headers();
        for (const [k, v] of Object.entries(res.headers)) {
          for (const item of Array.isArray(v) ? v : [v]) responseHeaders.append(k, item);
        }
        const empty = res.statusCode === 204 || res.statusCode === 304 || init.method === 'HEAD';
        resolve(
          new Response(empty ? null : Readable.toWeb(res), {
            status: res.statusCode,
            statusText: res.statusMessage,
            headers: responseHeaders,
          }),
        );
      },
    );
    req.on('error', reject);
    if (init.body !== undefined && init.body !== null) req.write(init.body);
    req.end();
  });
}

/**
 * The browser side of sign-in: follows the identity service's redirects by hand with a cookie jar
 * until it reaches the redirect URI, which it returns.
 */
export async function browse(sandbox, startUrl) {
  const jar = new Map();
  let url = startUrl;
  for (let hop = 0; hop < 15; hop++) {
    if (url.startsWith(REDIRECT_URI) || url.startsWith('orlune://')) return new URL(url);
    const cookie = [...jar].map(([k, v]) => `${k}=${v}`).join('; ');
    const res = await sandbox.fetch(url, { headers: cookie ? { cookie } : {} });
    for (const set of res.headers.getSetCookie()) {
      const [pair] = set.split(';');
      const eq = pair.indexOf('=');
      jar.set(pair.slice(0, eq).trim(), pair.slice(eq + 1).trim());
    }
    await res.arrayBuffer();
    const location = res.headers.get('location');
    if (res.status < 300 || res.status >= 400 || !location) throw new Error(`stopped at ${url} with ${res.status}`);
    url = new URL(location, url).href;
  }
  throw new Error('too many redirects');
}

export function pkcePair() {
  const verifier = randomBytes(32).toString('base64url');
  const challenge = createHash('sha256').update(verifier).digest('base64url');
  return { verifier, challenge };
}

/** Signs the demo user in through the whole code flow; returns the token response and discovery. */
export async function signIn(sandbox) {
  const discovery = await (await sandbox.fetch(`${sandbox.origin}/auth/system/openid/.well-known/openid-configuration`)).json();
  const { verifier, challenge } = pkcePair();
  const state = randomBytes(8).toString('hex');
  const auth = new URL(discovery.authorization_endpoint);
  auth.search = new URLSearchParams({
    client_id: 'orlune',
    redirect_uri: REDIRECT_URI,
    response_type: 'code',
    scope: 'openid profile',
    state,
    code_challenge: challenge,
    code_challenge_method: 'S256',
  });
  const back = await browse(sandbox, auth.href);
  const res = await sandbox.fetch(discovery.token_endpoint, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      grant_type: 'authorization_code',
      redirect_uri: REDIRECT_URI,
      code: back.searchParams.get('code') ?? '',
      code_verifier: verifier,
      client_id: 'orlune',
    }).toString(),
  });
  return { discovery, state, back, status: res.status, tokens: await res.json() };
}

/**
 * A JSON call to the console API with the given access token. Changing requests carry the Origin
 * and Referer of the API's own origin, as the shell's HTTP facility sends them.
 */
export async function api(sandbox, token, method, path, body, extraHeaders = {}) {
  const headers = { accept: 'application/json' };
  if (token) headers.authorization = `Bearer ${token}`;
  if (method !== 'GET' && method !== 'HEAD') Object.assign(headers, { origin: sandbox.origin, referer: `${sandbox.origin}/` });
  Object.assign(headers, extraHeaders);
  if (body !== undefined) headers['content-type'] = 'application/json';
  const res = await sandbox.fetch(`${sandbox.origin}${path}`, {
    method,
    headers: Object.fromEntries(Object.entries(headers).filter(([, v]) => v !== undefined)),
    body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, body: text ? JSON.parse(text) : null, headers: res.headers };
}

export function decodeJwt(jwt) {
  return JSON.parse(Buffer.from(jwt.split('.')[1], 'base64url').toString('utf8'));
}

/** Polls the agent until it runs (no time limit of its own: the test runner's timeout applies). */
export async function waitForRunning(sandbox, token, projectId, agentId) {
  const seen = [];
  for (;;) {
    const { body } = await api(sandbox, token, 'GET', `/u-api/ai-agents/v1/${projectId}/agents/${agentId}`);
    if (seen.at(-1) !== body.agent.status) seen.push(body.agent.status);
    if (body.agent.status === 'AGENT_STATUS_RUNNING') return { agent: body.agent, seen };
    await new Promise((r) => setTimeout(r, 100));
  }
}
