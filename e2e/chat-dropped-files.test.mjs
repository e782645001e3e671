// Files dropped on the chat input and pasted into it, in the real shell against the sandbox: a
// text file dropped on the agent page's new-chat input, and a clipboard picture pasted into the
// chat's input. The drop and the paste are the page's own events, carrying files built in the
// page (no window system drags them); the shell keeps the bytes, and the agent gets them.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { encodePng } from '../sandbox/src/png.js';
import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const INPUT = '[data-screen="chat"] textarea';
const ZONE = '[data-screen="chat"] [data-drop-zone]';
const USER = '[data-message][data-role="user"]';
const ASSISTANT = '[data-message][data-role="assistant"]';
const COPY = 'button[aria-label="Копировать"]';
const NOTES = 'Заметки к встрече.txt';
const NOTES_TEXT = 'Повестка: бюджет, сроки.\n';
const PASTED = 'Вставленное изображение.png';

/** A 4 × 4 picture, half green and half blue. */
function smallPng() {
  const pixels = Buffer.alloc(4 * 4 * 4);
  for (let at = 0; at < 16; at += 1) pixels.set(at % 4 < 2 ? [30, 200, 30, 255] : [30, 60, 220, 255], at * 4);
  return encodePng(4, 4, pixels);
}

/** A page script that builds a DataTransfer holding one file of `base64` bytes. */
const transferOf = (name, type, base64) => `
  const bytes = Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));
  const data = new DataTransfer();
  data.items.add(new File([bytes], ${JSON.stringify(name)}, { type: ${JSON.stringify(type)} }));`;

/** The files of a task's last user message as the agent received them. */
async function receivedFiles(platform, agentId, chatId) {
  const session = await platform.session(chatId);
  const taskId = (session.messageAnchors ?? []).map((anchor) => (typeof anchor === 'object' ? anchor.taskId : String(anchor))).at(-1);
  const task = await platform.rpc(agentId, 'tasks/get', { id: taskId });
  const asked = task.history.filter((message) => message.role === 'user').at(-1);
  return asked.parts.filter((part) => part.kind === 'file').map((part) => ({
    name: part.file.name,
    mimeType: part.file.mimeType,
    bytes: Buffer.from(part.file.bytes, 'base64'),
  }));
}

describe('files dropped on and pasted into the chat input in the shell', () => {
  let signedIn;
  let page;
  let platform;

  before(async () => {
    signedIn = await startSignedInShell({
      sandboxEnv: { SANDBOX_SCENARIOS: 'agent-statuses', SANDBOX_LAUNCH_MS: '0' },
    });
    page = chatPage(signedIn.shell.session);
    platform = platformOf(signedIn.sandbox, signedIn.environment);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await signedIn?.stop();
  });

  it('sends a dropped file from the agent page and a pasted picture from the chat', async () => {
    await page.open('/chat?agentId=status-running');
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(ZONE));

    // Dragging files over the input shows the drop target; dropping attaches them.
    await page.run(`${transferOf(NOTES, 'text/plain', Buffer.from(NOTES_TEXT).toString('base64'))}
      window.dragged = data;
      document.querySelector(${JSON.stringify(ZONE)})
        .dispatchEvent(new DragEvent('dragenter', { bubbles: true, cancelable: true, dataTransfer: data }));
      return true;`);
    await page.waitFor(present('[data-drop-target]'));
    assert.equal(await page.text('[data-drop-target]'), 'Отпустите, чтобы прикрепить файлы');
    const handled = await page.run(`
      const drop = new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: window.dragged });
      document.querySelector(${JSON.stringify(ZONE)}).dispatchEvent(drop);
      return drop.defaultPrevented;`);
    assert.equal(handled, true);
    await page.waitFor(`return [...document.querySelectorAll('[data-screen="chat"] [data-attachment="file"]')]
      .some((tile) => tile.textContent === ${JSON.stringify(NOTES)});`);
    await page.waitFor(`return !document.querySelector('[data-drop-target]');`);

    // The shell kept the bytes in its own folder, under a name of its own.
    const kept = readdirSync(join(signedIn.environment.appDataDir, 'dropped-files'));
    assert.equal(kept.length, 1);
    assert.match(kept[0], /^[0-9a-f-]{36}\.txt$/);
    assert.equal(readFileSync(join(signedIn.environment.appDataDir, 'dropped-files', kept[0]), 'utf8'), NOTES_TEXT);

    await page.type(INPUT, `Вот заметки${ENTER}`);
    await page.waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`);
    const chatId = await page.chatId();
    await page.waitFor(present(`${ASSISTANT} ${COPY}`), REPLY_MS);
    assert.deepEqual(await receivedFiles(platform, 'status-running', chatId), [
      { name: NOTES, mimeType: 'text/plain', bytes: Buffer.from(NOTES_TEXT) },
    ]);

    // A picture pasted from the clipboard is named in the interface's language and previewed.
    const picture = smallPng();
    const pasted = await page.run(`${transferOf('image.png', 'image/png', picture.toString('base64'))}
      const field = document.querySelector(${JSON.stringify(INPUT)});
      field.focus();
      const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true, clipboardData: data });
      field.dispatchEvent(paste);
      return paste.defaultPrevented;`);
    assert.equal(pasted, true);
    await page.waitFor(
      `const image = document.querySelector('[data-screen="chat"] [data-attachment="image"] img');
       return !!image && !image.closest('[data-message]') && image.alt === ${JSON.stringify(PASTED)} &&
         image.complete && image.naturalWidth === 4;`,
    );
    await page.type(INPUT, ENTER);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(`${ASSISTANT} ${COPY}`)}).length === 2;`, REPLY_MS);
    const answer = await page.run(`return [...document.querySelectorAll(${JSON.stringify(ASSISTANT)})].at(-1).textContent;`);
    assert.match(answer, new RegExp(`${PASTED.replace('.', '\\.')}\\s*image/png\\s*${picture.length} bytes`));
    assert.deepEqual(await receivedFiles(platform, 'status-running', chatId), [
      { name: PASTED, mimeType: 'image/png', bytes: picture },
    ]);
    assert.equal(await page.count(`${USER}`), 2);
  });
});
