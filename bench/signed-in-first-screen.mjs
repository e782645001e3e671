// A signed-in user's start as they meet it, against the bare WebKitGTK window in the same run:
// from launch to the catalogue with its cards, their pictures and the sidebar drawn and still
// (the window's pixels, as `bench_first_screen` watches them), and the memory of the process tree
// at the end of the watch. Each start has a fresh profile holding a sign-in of its own; the bare
// window and the app take turns, so a passing load falls on both. Medians of RUNS starts.
// Run under Xvfb with a session bus (bench/run does).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { freshEnvironment, repoRoot, shellBinary } from '../e2e/lib/shell-env.mjs';
import { seedSignedIn, signInAtSandbox } from '../e2e/lib/signed-in.mjs';
import { seedAgents } from './seeded-agents.mjs';

const runs = Number(process.env.RUNS ?? 9);
const watchMs = Number(process.env.WATCH_MS ?? 8000);
const buildDir = process.env.BUILD_DIR ?? join(repoRoot, 'build');
const firstScreen = join(buildDir, 'bench', 'bench_first_screen');
const bare = join(buildDir, 'bench', 'bench_bare_webview');
const app = process.env.APP ?? shellBinary;
// APP_BEFORE adds a build to compare with: it takes its turn between the bare window and APP.
const before = process.env.APP_BEFORE;

/** One watched start: "shown settled pss" as numbers; tried up to three times if it never settled. */
async function startOnce(program, env) {
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    const child = spawn(firstScreen, ['1000', '640', String(watchMs), program], {
      env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (err += chunk));
    const code = await new Promise((resolve) => child.once('exit', resolve));
    const figures = out.trim().split(/\s+/).map(Number);
    if (code === 0 && figures.length === 3 && figures.every(Number.isFinite)) return figures;
    console.error(`  (start ${attempt} of ${program} did not settle: ${err.trim().split('\n').at(-1) ?? code}; trying again)`);
  }
  throw new Error(`${program} never settled in ${watchMs} ms`);
}

/** A fresh profile for the bare window: its own data and cache folders. */
async function bareStart() {
  const home = mkdtempSync(join(tmpdir(), 'orlune-bench-bare-'));
  try {
    return await startOnce(bare, {
      ...process.env,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
    });
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

/** A fresh profile signed in with a sign-in of its own (refresh tokens rotate). */
async function appStart(sandbox, program = app) {
  const environment = freshEnvironment({ extraCaFile: sandbox.caFile });
  try {
    seedSignedIn(environment, await signInAtSandbox(sandbox));
    return await startOnce(program, environment.env);
  } finally {
    environment.cleanup();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const sandbox = await startSandbox({ env: { SANDBOX_LAUNCH_MS: '0' } });
const bareFigures = [];
const appFigures = [];
const beforeFigures = [];
try {
  const record = await signInAtSandbox(sandbox);
  await seedAgents(sandbox, record.accessToken);
  // One warm-up each, so both start with the same file caches.
  await bareStart();
  await appStart(sandbox);
  if (before) await appStart(sandbox, before);
  for (let i = 0; i < runs; i += 1) {
    bareFigures.push(await bareStart());
    if (before) beforeFigures.push(await appStart(sandbox, before));
    appFigures.push(await appStart(sandbox));
  }
} finally {
  await sandbox.stop();
}

const column = (figures, index) => median(figures.map((row) => row[index]));
const line = (name, index, unit, scale, target) => {
  const b = column(bareFigures, index) * scale;
  const a = column(appFigures, index) * scale;
  const earlier = before ? `${(column(beforeFigures, index) * scale).toFixed(1)} ${unit}, ${((column(beforeFigures, index) * scale) / b).toFixed(2)}x | ` : '';
  console.log(`  ${name} ${b.toFixed(1)} ${unit} | ${earlier}${a.toFixed(1)} ${unit} | ${(a / b).toFixed(2)}x (target <= ${target})`);
};
console.log(
  `signed-in start, median of ${runs} starts with a fresh signed-in profile ` +
    `(bare WebKitGTK window | ${before ? 'before, ratio | ' : ''}orlune | ratio):`,
);
line('main window shown:                ', 0, 'ms', 1, '1.5x');
line('catalogue with cards drawn, still:', 1, 'ms', 1, '1.3x');
line(`memory (PSS of the process tree ${watchMs / 1000} s after start):`, 2, 'MB', 1 / 1024, '1.15x');
