// From launch, already signed in, to the start page's first agent cards drawn with their
// pictures, beside the first screen (app_ready) of the same start; and the console API and
// picture requests that start made, counted by the sandbox: each once, nothing twice.
// Run under Xvfb with a session bus (bench/run does).
import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment } from '../e2e/lib/shell-env.mjs';
import { seedSignedIn, signInAtSandbox } from '../e2e/lib/signed-in.mjs';
import { PROJECT, SEEDED, seedAgents } from './seeded-agents.mjs';

const runs = Number(process.env.RUNS ?? 5);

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
