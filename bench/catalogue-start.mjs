// From launch, already signed in, to the start page's first agent cards drawn with their
// pictures, beside the first screen (app_ready) of the same start; and the console API and
// picture requests that start made, counted by the sandbox: each once, nothing twice.
// Run under Xvfb with a session bus (bench/run does).
import https from 'node:https';
import { readFileSync } from 'node:fs';

import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment } from '../e2e/lib/shell-env.mjs';
import { seedSignedIn, signInAtSandbox } from '../e2e/lib/signed-in.mjs';

const runs = Number(process.env.RUNS ?? 5);
const PROJECT = '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17';
// Agents of two categories, so the first screen draws two different pictures.
const SEEDED = ['mkt-orlune-assistant', 'mkt-data-analyst'];

function post(sandbox, path, token, body) {
  return new Promise((resolve, reject) => {
    const request = https.request(
      new URL(path, sandbox.origin),
      {
        method: 'POST',
        ca: readFileSync(sandbox.caFile),
        headers: {
          authorization: `Bearer ${token}`,
          origin: sandbox.origin,
          'content-type': 'application/json',
        },
      },
      (response) => {
        let text = '';
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () =>
          response.statusCode === 200 ? resolve(JSON.parse(text)) : reject(new Error(`${path}: ${response.statusCode} ${text}`)),
        );
      },
    );
    request.on('error', reject);
    request.end(JSON.stringify(body));
  });
}

async function seedAgents(sandbox, token) {
  for (const id of SEEDED) {
    const env = id === 'mkt-orlune-assistant' ? { rawEnvs: { MAX_TOKENS: '512' }, secretEnvs: {} } : { rawEnvs: {}, secretEnvs: {} };
    await post(sandbox, `/u-api/ai-agents/v1/${PROJECT}/agents`, token, {
      name: id.replace(/^mkt-/, ''),
      description: '',
      options: { prompt: { systemPrompt: '' }, env },
      imageSource: { marketplaceAgentId: id },
      mcpServers: [],
      mcpServerCatalogRequests: [],
    });
  }
}

/** The reads the sandbox logged from `from` on, as "GET path" (the seeding's writes may log late). */
function requestsSince(sandbox, from) {
  return sandbox
    .output()
    .slice(from)
    .split('\n')
    .map((line) => /^\[sandbox\] (\S+) (\S+) \d+/.exec(line))
    .filter(Boolean)
    .filter(([, method]) => method === 'GET')
    .map(([, method, path]) => `${method} ${path}`)
    .filter((request) => /\/u-api\/|\/orlune-media\//.test(request));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const sandbox = await startSandbox({ env: { SANDBOX_LOG: '1', SANDBOX_LAUNCH_MS: '0' } });
const ready = [];
const cards = [];
let counted;
try {
  const record = await signInAtSandbox(sandbox);
  await seedAgents(sandbox, record.accessToken);
  for (let i = 0; i < runs; i++) {
    const environment = freshEnvironment({ extraCaFile: sandbox.caFile });
    // A sign-in of its own per start: refresh tokens rotate, and a reused one revokes the grant.
    seedSignedIn(environment, i === 0 ? record : await signInAtSandbox(sandbox));
    const from = sandbox.output().length;
    const shell = await startShell(environment);
    try {
      // Both figures come from the page's own clock (navigation start = 0): app_ready, and the
      // moment the last picture of the first cards finished loading once every card is there.
      const [appReady, drawn] = await shell.session.waitFor(
        `const mark = performance.getEntriesByName('orlune:app-ready')[0];
        const pictures = [...document.querySelectorAll('[data-agent-card] img')];
        if (!mark || document.querySelectorAll('[data-agent-card]').length < ${SEEDED.length}) return null;
        if (!pictures.every((img) => img.complete && img.naturalWidth > 0)) return null;
        const loaded = performance.getEntriesByType('resource')
          .filter((entry) => pictures.some((img) => img.currentSrc === entry.name))
          .map((entry) => entry.responseEnd);
        return [mark.startTime, Math.max(0, ...loaded)];`,
        { timeoutMs: 30_000 },
      ).catch(async (error) => {
        const seen = await shell.session.execute(
          "return document.querySelector('main')?.innerText.slice(0, 200) ?? 'no page';",
        );
        throw new Error(`the first cards never showed (${seen})`, { cause: error });
      });
      ready.push(appReady);
      cards.push(Math.max(drawn, appReady));
      // Let the start finish its requests before they are counted.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      if (i === 0) counted = requestsSince(sandbox, from);
    } finally {
      await shell.stop();
      environment.cleanup();
    }
  }
} finally {
  await sandbox.stop();
}

const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`signed-in start to the first agent cards with their pictures (median of ${runs}):`);
console.log(`  first screen (app_ready): ${ms(median(ready))}`);
console.log(`  cards with pictures:      ${ms(median(cards))} (${(median(cards) / median(ready)).toFixed(2)}x the first screen)`);
const tally = new Map();
for (const request of counted) tally.set(request, (tally.get(request) ?? 0) + 1);
const twice = [...tally].filter(([, count]) => count > 1);
console.log(`  console API and picture requests of the first start: ${counted.length}`);
for (const [request, count] of tally) console.log(`    ${count}x ${request.replace(PROJECT, '{p}')}`);
console.log(twice.length === 0 ? '  nothing asked twice' : `  asked more than once: ${twice.map(([r]) => r.replace(PROJECT, '{p}')).join(', ')}`);
