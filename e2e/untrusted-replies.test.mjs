// A careless or hostile agent's reply in the real shell: tool steps whose shapes break naive
// drawing (one of them nested 100,000 deep) arrive mid-stream, and the answer holds a picture from
// another host. The window keeps answering: the steps are drawn, the picture waits for the user,
// and the next message goes out and is answered.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENTER, REPLY_MS, chatPage, present } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const AGENT = 'reply-malformed-tool';
const INPUT = '[data-screen="chat"] textarea';
const ASSISTANT = '[data-message][data-role="assistant"]';
const FINISHED_ANSWER = `${ASSISTANT} button[aria-label="Копировать"]`;
// What stands in for a message, a screen or the window that failed to draw.
const FAILED_DRAWING = '[data-message-unavailable], [data-screen-error], [data-app-error]';

describe('a malformed reply in the shell', () => {
  let signedIn;
  let shell;
  let page;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_SCENARIOS: AGENT, SANDBOX_LAUNCH_MS: '0' } });
    shell = signedIn.shell;
    page = chatPage(shell.session);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
  });

  after(async () => {
    await signedIn?.stop();
  });

  const tool = (id) => `${ASSISTANT} [data-tool="${id}"]`;
  /** True once the element has a box and no animation of it or of a box around it is running. */
  const settled = (css) => `const el = document.querySelector(${JSON.stringify(css)});
    if (!el || el.getBoundingClientRect().height === 0) return false;
    return document.getAnimations().every((animation) => animation.playState !== 'running' ||
      !animation.effect?.target?.contains(el) || animation.effect.getComputedTiming().endTime === Infinity);`;

  it('draws odd tool steps, holds back a stranger’s picture and takes the next message', async () => {
    await page.open(`/chat?agentId=${AGENT}`);
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(INPUT));
    await page.type(INPUT, `Покажи инструменты${ENTER}`);

    // The reply streams to its end in a window that still draws the chat.
    await page.waitFor(`return !!document.querySelector(${JSON.stringify(FINISHED_ANSWER)}) ||
      !!document.querySelector(${JSON.stringify(FAILED_DRAWING)}) || !document.querySelector('[data-screen="chat"]');`, REPLY_MS);
    assert.equal(await page.count(FAILED_DRAWING), 0, 'nothing was replaced by a failure notice');
    assert.equal(await page.count('[data-screen="chat"] [data-message-list]'), 1);

    // Each step is drawn with its status; the failed ones say what their agent said, if anything.
    await page.click(`${ASSISTANT} [data-reasoning] > button`);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(`${ASSISTANT} [data-tool]`)}).length === 5;`);
    assert.deepEqual(
      await page.run(`return [...document.querySelectorAll(${JSON.stringify(`${ASSISTANT} [data-tool]`)})]
        .map((card) => [card.dataset.tool, card.dataset.status]);`),
      [
        ['content-string', 'error'],
        ['content-null', 'error'],
        ['content-object', 'error'],
        ['deeply-nested', 'completed'],
        ['well-formed', 'error'],
      ],
    );
    for (const id of ['content-string', 'content-null', 'content-object', 'deeply-nested', 'well-formed']) {
      // The unfolding reasoning and the card opened before move the card: press it once it has
      // settled. The chat's history read after the reply may still replace the drawn messages, which
      // folds the cards again: then the card is opened once more.
      const button = `${tool(id)} > button`;
      for (let attempt = 1; ; attempt += 1) {
        try {
          await page.waitFor(settled(button));
          const expanded = await page.run(`return document.querySelector(${JSON.stringify(button)}).getAttribute('aria-expanded');`);
          if (expanded !== 'true') await page.click(button);
          await page.waitFor(present(`${tool(id)} [data-tool-body] code`), 5_000);
          break;
        } catch (error) {
          if (attempt === 3) throw error;
        }
      }
    }
    assert.equal(await page.text(`${tool('well-formed')} [data-tool-error]`), 'Permission denied');
    assert.equal(await page.text(`${tool('content-string')} [data-tool-error]`), '');
    // The response nested 100,000 deep is shown down to a bound, the rest elided.
    assert.match(await page.text(`${tool('deeply-nested')} code`), /"level": "\{…\}"/);
    assert.equal(await page.count(FAILED_DRAWING), 0);

    // The answer's picture from another host is not fetched; it is named and waits for a press.
    assert.equal(await page.count(`${ASSISTANT} img`), 0);
    assert.match(await page.text(`${ASSISTANT} [data-image-placeholder]`), /Картинка с tracker\.example/);
    assert.equal(await page.count(`${ASSISTANT} button[aria-label="Загрузить картинку с tracker.example"]`), 1);

    // The input still works, and the next message is answered.
    await page.waitFor(`return !document.querySelector(${JSON.stringify(INPUT)}).disabled;`);
    await page.type(INPUT, `Ещё раз${ENTER}`);
    await page.waitFor(`return document.querySelectorAll(${JSON.stringify(FINISHED_ANSWER)}).length === 2;`, REPLY_MS);
    assert.match(
      await page.run(`return [...document.querySelectorAll(${JSON.stringify(ASSISTANT)})].at(-1).textContent;`),
      /You wrote: Ещё раз/,
    );
    assert.equal(await page.count(FAILED_DRAWING), 0);
  });
});
