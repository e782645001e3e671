#!/usr/bin/env node
// The "system browser" of end-to-end runs: the desktop's default handler for http and https
// in the test's XDG directories. It records every URL it is asked to open.
import { appendFileSync } from 'node:fs';

const log = process.env.ORLUNE_TEST_BROWSER_LOG;
for (const url of process.argv.slice(2)) {
  if (log) appendFileSync(log, `${url}\n`);
}
