// The local sandbox platform for tests that need the real identity service and console API:
// started through its own entry point on a free port with a temporary state folder, and a fetch
// that trusts its CA (the test process does not).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import https from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Readable } from 'node:stream';
import { fileURLToPath } from 'node:url';

const entry = fileURLToPath(new URL('../../../../sandbox/src/main.js', import.meta.url));

export interface Sandbox {
  origin: string;
  fetch: typeof fetch;
  stop(): Promise<void>;
}

function bodyText(body: BodyInit | null | undefined): string | undefined {
  if (body === null || body === undefined) {
    return undefined;
  }
  if (typeof body === 'string' || body instanceof URLSearchParams) {
    return String(body);
  }
  throw new Error('only text and form bodies are sent to the sandbox in tests');
}

/** A fetch over node:https that trusts the given CA; answers standard Response objects. */
export function trustingFetch(ca: Buffer): typeof fetch {
  return (input, init = {}) =>
    new Promise((resolve, reject) => {
      const target = new URL(input instanceof Request ? input.url : String(input));
      const headers = Object.fromEntries(new Headers(init.headers));
      const request = https.request(
        target,
        {
          method: init.method ?? 'GET',
          headers,
          ca,
          ...(init.signal ? { signal: init.signal } : {}),
        },
        (response) => {
          // The deadline is for the answer to begin; a stream may then pause as long as it likes.
          request.setTimeout(0);
          const answered = new Headers();
          for (const [name, value] of Object.entries(response.headers)) {
            for (const item of Array.isArray(value) ? value : [value ?? '']) {
              answered.append(name, item);
            }
          }
          const status = response.statusCode ?? 0;
          const empty = status === 204 || status === 304 || init.method === 'HEAD';
          resolve(
            new Response(empty ? null : (Readable.toWeb(response) as ReadableStream), {
              status,
              statusText: response.statusMessage ?? '',
              headers: answered,
            }),
          );
        },
      );
      request.setTimeout(ANSWER_DEADLINE_MS, () =>
        request.destroy(
          new Error(`the sandbox did not answer ${target.pathname} in ${ANSWER_DEADLINE_MS} ms`),
        ),
      );
      request.on('error', reject);
      const body = bodyText(init.body);
      if (body !== undefined) {
        request.write(body);
      }
      request.end();
    });
}

// A start takes about a second; one that has not answered in this long is stuck, not slow.
const READY_DEADLINE_MS = 20_000;
// A request the sandbox has not begun to answer in this long is stuck.
const ANSWER_DEADLINE_MS = 30_000;

function procFile(path: string): string {
  try {
    return readFileSync(path, 'utf8').trim();
  } catch {
    return '?';
  }
}

/** What a stuck process is doing, as far as /proc tells: its state, its wait and its children. */
function processState(pid: number): string {
  const state = /^State:\s*(.*)$/m.exec(procFile(`/proc/${pid}/status`))?.[1] ?? '?';
  const children = procFile(`/proc/${pid}/task/${pid}/children`)
    .split(/\s+/)
    .filter((child) => /^\d+$/.test(child))
    .map((child) => procFile(`/proc/${child}/cmdline`).replaceAll('\0', ' ').trim());
  const running = children.length > 0 ? children.join(', ') : 'none';
  return `state ${state}, waiting in ${procFile(`/proc/${pid}/wchan`)}, children: ${running}`;
}

async function startOnce(env: Record<string, string>): Promise<Sandbox> {
  const stateDir = mkdtempSync(join(tmpdir(), 'orlune-web-sandbox-'));
  const child = spawn(process.execPath, [entry], {
    env: {
      ...process.env,
      SANDBOX_PORT: '0',
      SANDBOX_STATE_DIR: stateDir,
      SANDBOX_AUTO_LOGIN: '1',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    }
    rmSync(stateDir, { recursive: true, force: true });
  };
  let deadline: ReturnType<typeof setTimeout> | undefined;
  try {
    const line = await new Promise<string>((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (chunk: Buffer) => {
        out += chunk.toString();
        const end = out.indexOf('\n');
        if (end >= 0) resolve(out.slice(0, end));
      });
      child.once('exit', (code) => reject(new Error(`sandbox exited with ${code}: ${stderr}`)));
      deadline = setTimeout(() => {
        const said = stderr.trim() === '' ? 'nothing on stderr' : `stderr: ${stderr.trim()}`;
        const where = child.pid === undefined ? '' : `; ${processState(child.pid)}`;
        reject(new Error(`sandbox not ready after ${READY_DEADLINE_MS} ms (${said}${where})`));
      }, READY_DEADLINE_MS);
    });
    const ready = /^Sandbox ready at (https:\/\/127\.0\.0\.1:\d+) \(CA: (.+)\)$/.exec(line);
    if (!ready?.[1] || !ready[2]) {
      throw new Error(`unexpected ready line: ${line}`);
    }
    return { origin: ready[1], fetch: trustingFetch(readFileSync(ready[2])), stop };
  } catch (error) {
    await stop();
    throw error;
  } finally {
    clearTimeout(deadline);
  }
}

/**
 * Starts a sandbox of its own on a free port. A start that is stuck is reported and tried once
 * more, so that one stall of a busy machine does not fail a whole file.
 */
export async function startSandbox(env: Record<string, string> = {}): Promise<Sandbox> {
  try {
    return await startOnce(env);
  } catch (error) {
    console.warn(`starting the sandbox again: ${String(error)}`);
    return startOnce(env);
  }
}

/**
 * The system browser's part of a sign-in: follows the identity service's redirects with a cookie
 * jar until the redirect URI is reached, and returns that address.
 */
export async function browse(
  sandbox: Sandbox,
  start: string,
  redirectUri: string,
): Promise<string> {
  const jar = new Map<string, string>();
  let url = start;
  for (let hop = 0; hop < 15; hop += 1) {
    if (url.startsWith(redirectUri)) {
      return url;
    }
    const cookie = [...jar].map(([name, value]) => `${name}=${value}`).join('; ');
    const response = await sandbox.fetch(url, { headers: cookie ? { cookie } : {} });
    for (const set of response.headers.getSetCookie()) {
      const [pair = ''] = set.split(';');
      const eq = pair.indexOf('=');
      jar.set(pair.slice(0, eq).trim(), pair.slice(eq + 1).trim());
    }
    await response.arrayBuffer();
    const location = response.headers.get('location');
    if (response.status < 300 || response.status >= 400 || !location) {
      throw new Error(`the browser stopped at ${url} with ${response.status}`);
    }
    url = new URL(location, url).href;
  }
  throw new Error('too many redirects');
}
