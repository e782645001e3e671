// Chat journeys in the real shell against the sandbox: a picture picked in the native file chooser
// and sent without text, a failed reply's error cleared by the next reply that succeeds, and a
// slow agent's chat left mid-reply and reopened, where the reply is resumed rather than sent again.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { encodePng } from '../sandbox/src/png.js';
import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { pickInFileChooser } from './lib/native-dialog.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const INPUT = '[data-screen="chat"] textarea';
const USER = '[data-message][data-role="user"]';
const ASSISTANT = '[data-message][data-role="assistant"]';
const COPY = 'button[aria-label="Копировать"]';
// The shell's file chooser is titled by the page's request, else "Open".
const CHOOSER_TITLE = 'Open';

/** A 4 × 4 picture, half red and half blue. */
function smallPng() {
  const pixels = Buffer.alloc(4 * 4 * 4);
  for (let at = 0; at < 16; at += 1) pixels.set(at % 4 < 2 ? [220, 30, 30, 255] : [30, 60, 220, 255], at * 4);
  return encodePng(4, 4, pixels);
}

/** Waits until `predicate` holds; throws after REPLY_MS. */
async function until(predicate) {
  for (const deadline = Date.now() + REPLY_MS; !predicate(); await sleep(100)) {
    if (Date.now() > deadline) throw new Error(`never came true: ${predicate}`);
  }
}

/** The task ids of a chat's turns, from the session service's message anchors. */
function anchorTaskIds(session) {
  return (session.messageAnchors ?? []).map((anchor) => (typeof anchor === 'object' ? anchor.taskId : String(anchor)));
}

describe('chat journeys in the shell', () => {
  let signedIn;
  let sandbox;
  let shell;
  let page;
  let platform;
  let pictures;

  before(async () => {
    signedIn = await startSignedInShell({
      sandboxEnv: {
        SANDBOX_SCENARIOS: 'agent-statuses,reply-cold-start',
        SANDBOX_LOG: '1',
        SANDBOX_LAUNCH_MS: '0',
        // The slow agent's run lasts long enough for the chat to be left and opened again.
        SANDBOX_SLOW_MS: '30000',
      },
    });
    ({ sandbox, shell } = signedIn);
    pictures = mkdtempSync(join(tmpdir(), 'orlune-pictures-'));
    page = chatPage(shell.session);
    platform = platformOf(sandbox, signedIn.environment);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await signedIn?.stop();
    if (pictures) rmSync(pictures, { recursive: true, force: true });
  });

  /** Opens the agent's page and sends `text` from it; answers the id of the chat it created. */
  async function startChat(agentId, text) {
    await page.open(`/chat?agentId=${agentId}`);
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(INPUT));
    await page.type(INPUT, `${text}${ENTER}`);
    await page.waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`);
    return page.chatId();
  }

  it('sends a picture picked in the native file chooser without any text', async () => {
    const picture = smallPng();
    const path = join(pictures, 'red-blue.png');
    writeFileSync(path, picture);
    const chatId = await startChat('status-running', 'Привет');
    await page.waitFor(present(`${ASSISTANT} ${COPY}`), REPLY_MS);

    // The paperclip opens the shell's file chooser; the path is typed into it like a person would.
    const picked = pickInFileChooser(CHOOSER_TITLE, path);
    await page.click('[data-screen="chat"] button[aria-label="Прикрепить файлы"]');
    await picked;

    // The input previews the picture from the file's bytes, as an in-memory picture that loads.
    await page.waitFor(
      `const image = document.querySelector('[data-screen="chat"] [data-attachment="image"] img');
       return !!image && !image.closest('[data-message]') && image.src.startsWith('blob:') &&
         image.complete && image.naturalWidth === 4;`,
    );
    assert.equal(await page.run(`return document.querySelector('[data-attachment="image"] img').alt;`), 'red-blue.png');

    // Sent with an empty text: the message shows only the picture.
    await page.type(INPUT, ENTER);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(USER)}).length === 2;`, REPLY_MS);
    await page.waitFor(
      `const message = [...document.querySelectorAll(${JSON.stringify(USER)})].at(-1);
       const image = message.querySelector('[data-attachments] img');
       return !!image && image.complete && image.naturalWidth === 4;`,
    );
    assert.equal(
      await page.run(
        `return [...document.querySelectorAll(${JSON.stringify(USER)})].at(-1).querySelectorAll('[data-bubble="user"]').length;`,
      ),
      0,
      'no text bubble',
    );
    assert.equal(await page.count('[data-screen="chat"] [data-attachment]:not([data-message] *)'), 0, 'the input is emptied');

    // The agent echoes what it received; the sandbox's task shows the message as the agent got it.
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(`${ASSISTANT} ${COPY}`)}).length === 2;`, REPLY_MS);
    const answer = await page.run(`return [...document.querySelectorAll(${JSON.stringify(ASSISTANT)})].at(-1).textContent;`);
    assert.match(answer, /Your message had no text\./);
    assert.match(answer, new RegExp(`red-blue\\.png\\s*image/png\\s*${picture.length} bytes`));

    const tasks = anchorTaskIds(await platform.session(chatId));
    assert.equal(tasks.length, 2);
    const task = await platform.rpc('status-running', 'tasks/get', { id: tasks[1] });
    const asked = task.history.filter((message) => message.role === 'user');
    assert.equal(asked.length, 1, 'one user message in the task');
    const parts = asked[0].parts;
    assert.deepEqual(parts.map((part) => part.kind), ['text', 'file']);
    assert.equal(parts[0].text, '\u200b', 'the text part is a single zero-width space');
    assert.equal(parts[1].file.name, 'red-blue.png');
    assert.equal(parts[1].file.mimeType, 'image/png');
    assert.equal(Buffer.from(parts[1].file.bytes, 'base64').compare(picture), 0, 'the file part carries the picture');
  });

  it("clears a failed reply's error when the next reply succeeds", async () => {
    // The agent's model loads on its first run, which fails; later runs answer.
    await startChat('reply-cold-start', 'Ты здесь?');
    await page.waitFor(present(`${ASSISTANT} [data-error-bubble]`), REPLY_MS);
    assert.match(await page.text(`${ASSISTANT} [data-error-bubble]`), /The model is still loading\. Try again in a moment\./);
    assert.equal(await page.count(`${USER} [data-error-bubble]`), 0);

    await page.waitFor(`return !document.querySelector(${JSON.stringify(INPUT)}).disabled;`);
    await page.type(INPUT, `А теперь?${ENTER}`);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(`${ASSISTANT} ${COPY}`)}).length === 2;`, REPLY_MS);
    assert.match(
      await page.run(`return [...document.querySelectorAll(${JSON.stringify(ASSISTANT)})].at(-1).textContent;`),
      /Ready now\. You wrote: А теперь\?/,
    );
    // The finished request clears the recorded error with its last update, a frame after the answer.
    await page.waitFor(`return document.querySelectorAll('[data-error-bubble]').length === 0;`).catch(async (error) => {
      const left = await page.run(`return JSON.stringify([...document.querySelectorAll('[data-message]')].map((m) =>
        [m.dataset.role, !!m.querySelector('[data-error-bubble]'), m.textContent.slice(0, 60)]));`);
      throw new Error(`an error bubble is still shown after the good answer: ${left}`, { cause: error });
    });
  });

  it("resumes a slow agent's reply when its chat is opened again mid-reply", async () => {
    const agent = await platform.launchAgent('mkt-deep-research', 'deep-research');
    const chatId = await startChat(agent.id, 'Квантовые компьютеры');
    // The reply is running: its thinking streams in, and the answer has not finished.
    await page.waitFor(`return /Researching/.test(document.querySelector(${JSON.stringify(ASSISTANT)})?.textContent ?? '');`, REPLY_MS);
    assert.equal(await page.count(`${ASSISTANT} ${COPY}`), 0);

    // Leave for the catalogue through the sidebar, and come back to the chat the same way.
    const chatItem = `aside [data-item="/chat?agentId=${agent.id}&chatId=${encodeURIComponent(chatId)}"]`;
    await page.click('aside [data-item="/"]');
    await page.waitFor(present('[data-screen="catalog"]'));
    assert.equal(await page.count('[data-message]'), 0);
    await page.waitFor(present(chatItem), REPLY_MS);
    const path = `/agents/${agent.id}`;
    const readsBefore = sandbox.rpcCalls(path, 'tasks/get');
    await page.click(chatItem);

    // The history is read back while the task still runs, and the rest of the answer streams in.
    await page.waitFor(present(USER), REPLY_MS);
    await until(() => sandbox.rpcCalls(path, 'tasks/get') > readsBefore);
    const [taskId] = anchorTaskIds(await platform.session(chatId));
    assert.equal(
      (await platform.rpc(agent.id, 'tasks/get', { id: taskId, historyLength: 0 })).status.state,
      'working',
      'the run was still going when the chat came back (a slower machine needs a longer SANDBOX_SLOW_MS)',
    );
    assert.equal(sandbox.rpcCalls(path, 'tasks/cancel'), 0, 'leaving the chat did not cancel its task');
    const lastAnswer = `[...document.querySelectorAll(${JSON.stringify(ASSISTANT)})].at(-1)?.textContent ?? ''`;
    await page.waitFor(`return /Finding number 29: the sandbox found nothing surprising here/.test(${lastAnswer});`, REPLY_MS);
    await page.waitFor(present(`${ASSISTANT} ${COPY}`), REPLY_MS);
    assert.equal(await page.count(USER), 1);
    assert.equal(await page.count(ASSISTANT), 1);
    assert.match(await page.text(`${USER} [data-bubble="user"]`), /Квантовые компьютеры/);

    // The message went out once; coming back followed the running task.
    // (The log has a line once an exchange has ended.)
    await until(() => sandbox.rpcCalls(path, 'message/stream') >= 1 && sandbox.rpcCalls(path, 'tasks/resubscribe') >= 1);
    assert.equal(sandbox.rpcCalls(path, 'message/stream'), 1);
    assert.deepEqual(anchorTaskIds(await platform.session(chatId)), [taskId]);
    const task = await platform.rpc(agent.id, 'tasks/get', { id: taskId });
    assert.equal(task.status.state, 'completed');
    assert.equal(task.history.filter((message) => message.role === 'user').length, 1);
  });
});
