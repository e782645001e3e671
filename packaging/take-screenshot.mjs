// Takes the software centres' screenshot of the AppStream metadata: the real shell (sandbox
// profile) signed in at the sandbox platform, in a chat whose reply has streamed with its
// thinking. Writes packaging/screenshots/chat.png, which is published at the address the
// metadata names. Run it inside a display and a private session bus, like the e2e journeys.
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { ENTER, REPLY_MS, chatPage, present } from '../e2e/lib/chat-page.mjs';
import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment, repoRoot } from '../e2e/lib/shell-env.mjs';
import { signedInEnvironment } from '../e2e/lib/signed-in.mjs';

const WAIT_MS = 60_000;
const output = join(repoRoot, 'packaging', 'screenshots', 'chat.png');
const sandbox = await startSandbox({ env: { SANDBOX_SCENARIOS: 'agent-statuses' } });
const environment = await signedInEnvironment(sandbox, freshEnvironment({ extraCaFile: sandbox.caFile }));
const shell = await startShell(environment);
try {
  const page = chatPage(shell.session);
  await page.waitFor(present('[data-catalogue-header]'), WAIT_MS);
  await page.open('/chat?agentId=status-running');
  await page.waitFor(present('[data-agent-availability="ready"]'), WAIT_MS);
  await page.waitFor(present('[data-screen="chat"] textarea'), WAIT_MS);
  await page.type('[data-screen="chat"] textarea', `Какие инструменты тебе доступны?${ENTER}`);
  await page.waitFor(present('[data-role="assistant"] button[aria-label="Копировать"]'), REPLY_MS);
  await page.click('[data-role="assistant"] [data-reasoning] button');
  await page.waitFor(present('[data-role="assistant"] [data-tool]'), WAIT_MS);
  const png = await shell.session.command('GET', '/screenshot');
  mkdirSync(join(repoRoot, 'packaging', 'screenshots'), { recursive: true });
  writeFileSync(output, Buffer.from(png, 'base64'));
  console.log(`wrote ${output}`);
} finally {
  await shell.stop();
  await sandbox.stop();
  environment.cleanup();
}
