// Exporting a chat from the real shell: the header's menu opens the native save dialog, a path
// is typed into it like a person would, and the file the shell wrote holds the chat as it is on
// screen: title, each turn with its role, the thinking folded away, tool steps, the answer.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, present } from './lib/chat-page.mjs';
import { saveInFileChooser } from './lib/native-dialog.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const ASSISTANT = '[data-message][data-role="assistant"]';
const COPY = 'button[aria-label="Копировать"]';

describe('exporting a chat in the shell', () => {
  let signedIn;
  let page;
  let folder;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_SCENARIOS: 'agent-statuses' } });
    page = chatPage(signedIn.shell.session);
    folder = mkdtempSync(join(tmpdir(), 'orlune-export-'));
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await signedIn?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it('writes the chat on screen to the file chosen in the save dialog', async () => {
    await page.open('/chat?agentId=status-running');
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present('[data-screen="chat"] textarea'));
    await page.type('[data-screen="chat"] textarea', `Составь план${ENTER}`);
    await page.waitFor(present(`${ASSISTANT} ${COPY}`), REPLY_MS);
    const shown = {
      // Block by block, so the words of adjacent blocks stay apart.
      answer: await page.run(`
        const answer = document.querySelector(${JSON.stringify(`${ASSISTANT} [data-markdown]`)});
        return [...(answer?.querySelectorAll('p, li, h1, h2, h3, h4, pre, td') ?? [])]
          .map((block) => block.textContent).join('\\n');`),
    };

    const path = join(folder, 'plan.md');
    const picked = saveInFileChooser('Сохранить чат', path, { timeoutSeconds: 60 });
    await page.click('[data-chat-actions]');
    await page.waitFor(present('[role="menuitem"]'));
    assert.equal(await page.text('[role="menuitem"]'), 'Экспорт в Markdown');
    await page.click('[role="menuitem"]');
    await picked;

    let written = '';
    for (let tries = 0; written === '' && tries < 600; tries += 1) {
      try {
        written = readFileSync(path, 'utf8');
      } catch {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const lines = written.split('\n');
    assert.equal(lines[0], '# Составь план');
    assert.match(written, /^## Пользователь · .+$/m);
    assert.match(written, /^Составь план$/m);
    assert.match(written, /^## Агент$/m);
    assert.match(written, /<details>\n<summary>Ход рассуждений<\/summary>\n\n> /);
    // The sandbox's agent calls a tool while it thinks: one line for it.
    assert.match(written, /^- Инструмент: `[^`]+`$/m);
    // Each line of the answer on screen is in the file (the file keeps its Markdown marks).
    for (const words of shown.answer.split(/\s+/).filter((word) => /^[\p{L}\d]+$/u.test(word))) {
      assert.ok(written.includes(words), `the file has "${words}" of the answer`);
    }
    assert.ok(shown.answer.trim() !== '');
  });
});
