// The local sandbox platform for a test: its own state folder, the checkout's certificates
// (which the sandbox build of the shell trusts), the port the shell is built against.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { ensureCertificates } from '../../sandbox/src/certs.js';
import { repoRoot } from './shell-env.mjs';

export const SANDBOX_PORT = 8443;
export const sandboxOrigin = `https://127.0.0.1:${SANDBOX_PORT}`;
export const certificateDir = join(repoRoot, 'sandbox', '.state');

export async function startSandbox({ autoLogin = true, env = {} } = {}) {
  mkdirSync(certificateDir, { recursive: true });
  ensureCertificates(certificateDir);
  const stateDir = mkdtempSync(join(tmpdir(), 'orlune-sandbox-'));
  for (const file of ['ca.crt', 'ca.key', 'server.crt', 'server.key']) {
    copyFileSync(join(certificateDir, file), join(stateDir, file));
  }
  const child = spawn(process.execPath, [join(repoRoot, 'sandbox', 'src', 'main.js')], {
    env: {
      ...process.env,
      SANDBOX_PORT: String(SANDBOX_PORT),
      SANDBOX_AUTO_LOGIN: autoLogin ? '1' : '0',
      SANDBOX_STATE_DIR: stateDir,
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stderr.on('data', (chunk) => (output += chunk));
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('Sandbox ready at ')) resolve();
    });
    child.once('exit', (code) => reject(new Error(`sandbox exited with ${code}: ${output}`)));
  });
  return {
    origin: sandboxOrigin,
    caFile: join(certificateDir, 'ca.crt'),
    // Everything the sandbox printed so far; with `env: { SANDBOX_LOG: '1' }` one line per request.
    output: () => output,
    // Requests answered so far whose method and path (no query) are these; needs SANDBOX_LOG.
    requests: (method, path) =>
      output.split('\n').filter((line) => line.startsWith(`[sandbox] ${method} ${path} `)).length,
    // JSON-RPC calls of this method to the agent at this path that have ended (also those the
    // client left early); needs SANDBOX_LOG.
    rpcCalls: (path, rpcMethod) =>
      output
        .split('\n')
        .filter((line) => line.startsWith(`[sandbox] POST ${path} `))
        .filter((line) => / ms (\S+)/.exec(line)?.[1] === rpcMethod).length,
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((resolve) => child.once('exit', resolve));
      }
      rmSync(stateDir, { recursive: true, force: true });
    },
  };
}
