// Time from navigation start to app_ready in the real shell (the page's own performance marks),
// median over several starts. Run under Xvfb with a session bus (bench/run does).
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment } from '../e2e/lib/shell-env.mjs';

const runs = Number(process.env.RUNS ?? 5);
const samples = [];
for (let i = 0; i < runs; i++) {
  const environment = freshEnvironment();
  const shell = await startShell(environment);
  try {
    const mark = await shell.session.waitFor(
      "const m = performance.getEntriesByName('orlune:app-ready')[0]; return m ? m.startTime : 0;",
    );
    samples.push(mark);
  } finally {
    await shell.stop();
    environment.cleanup();
  }
}
samples.sort((a, b) => a - b);
console.log(`navigation start to app_ready (median of ${runs}): ${samples[Math.floor(runs / 2)].toFixed(1)} ms`);
