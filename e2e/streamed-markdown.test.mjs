// A long Markdown reply streamed into the real shell (the sandbox's "reply-long-markdown" agent:
// about 100 KB with headings, 92 fenced code blocks and 18 tables, in 3,000 pieces): its closed
// blocks are drawn as Markdown while it still streams, and once it has ended the whole reply is
// Markdown, its code blocks naming their language with a copy button.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, present } from './lib/chat-page.mjs';
import { startSandbox } from './lib/sandbox.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';
import { signedInEnvironment } from './lib/signed-in.mjs';

const AGENT = 'reply-long-markdown';
const INPUT = '[data-screen="chat"] textarea';
const ANSWER = '[data-message][data-role="assistant"]';
const STOP = '[data-screen="chat"] button[aria-label="Остановить"]';

describe('a long Markdown reply streamed into the shell', () => {
  let sandbox;
  let environment;
  let shell;
  let page;

  before(async () => {
    sandbox = await startSandbox({ env: { SANDBOX_SCENARIOS: AGENT, SANDBOX_LAUNCH_MS: '0' } });
    environment = await signedInEnvironment(sandbox, freshEnvironment({ extraCaFile: sandbox.caFile }));
    shell = await startShell(environment);
    page = chatPage(shell.session);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await shell?.stop();
    await sandbox?.stop();
    environment?.cleanup();
  });

  it('shows formatted headings and code blocks before the reply ends, and all of it after', async () => {
    await page.open(`/chat?agentId=${AGENT}`);
    await page.waitFor(`const input = document.querySelector(${JSON.stringify(INPUT)}); return !!input && !input.disabled;`, REPLY_MS);
    await page.type(INPUT, `A long answer, please${ENTER}`);

    // Seen in one look at the page while the stop button still says the reply is streaming.
    await page.waitFor(
      `const answer = [...document.querySelectorAll(${JSON.stringify(ANSWER)})].at(-1);
      const code = answer?.querySelector('[data-language]');
      const streaming = !!document.querySelector(${JSON.stringify(STOP)});
      if (streaming && answer?.querySelector('h3') && code) {
        window.__midStream = {
          streaming,
          heading: answer.querySelector('h3').textContent,
          language: code.dataset.language,
          label: code.querySelector('[data-code-language]')?.textContent ?? null,
          copy: !!code.querySelector('button[aria-label="Копировать код"]'),
          rawMarks: /(^|\\n)## |\\\`\\\`\\\`/.test(answer.querySelector('[data-markdown-block]')?.textContent ?? ''),
        };
        return true;
      }
      if (answer && !streaming && answer.querySelector('[data-markdown]:not([aria-busy])')) {
        window.__midStream = { streaming };
        return true;
      }
      return false;`,
      REPLY_MS * 3,
    );
    const midStream = await page.run('return window.__midStream;');
    assert.equal(midStream.streaming, true, 'the reply ended before any heading and code block were drawn');
    assert.match(midStream.heading, /^\d+\. On /);
    assert.ok(['typescript', 'python', 'rust', 'bash', 'json', 'sql'].includes(midStream.language), midStream.language);
    assert.equal(midStream.label, midStream.language);
    assert.equal(midStream.copy, true);
    assert.equal(midStream.rawMarks, false);

    await page.waitFor(
      `return !document.querySelector(${JSON.stringify(STOP)}) &&
        !!document.querySelector(${JSON.stringify(`${ANSWER} [data-markdown]`)}) &&
        !document.querySelector(${JSON.stringify(`${ANSWER} [data-markdown][aria-busy]`)});`,
      REPLY_MS * 3,
    );
    assert.equal(await page.count(`${ANSWER} [data-language]`), 92);
    assert.equal(await page.count(`${ANSWER} table`), 18);
    // The reply's one "#" title is announced a level lower, so the page keeps its own h1.
    assert.equal(await page.count(`${ANSWER} h1`), 0);
    assert.equal(await page.count(`${ANSWER} h2`), 1);
  });
});
