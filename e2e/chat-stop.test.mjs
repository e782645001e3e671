// Stopping a reply in the real shell against the sandbox's slow agent: the stop button and Escape
// end the reply, the agent's task is then canceled at the agent, and the chat opened again shows
// the answer stopped instead of following the task. (A chat left mid-reply, whose task runs on and
// is resumed when the chat is opened again, is a journey of chat-journeys.test.mjs.)
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const INPUT = '[data-screen="chat"] textarea';
const USER = '[data-message][data-role="user"]';
const ASSISTANT = '[data-message][data-role="assistant"]';
const STOP = '[data-screen="chat"] button[aria-label="Остановить"]';
const STOPPED = `${ASSISTANT} [data-stopped-note]`;
const ESCAPE = '\uE00C';

/** Waits until `check` answers true; throws after REPLY_MS. */
async function until(check, what) {
  for (const deadline = Date.now() + REPLY_MS; !(await check()); await sleep(100)) {
    if (Date.now() > deadline) throw new Error(`never came true: ${what}`);
  }
}

/** The task ids of a chat's turns, from the session service's message anchors. */
function anchorTaskIds(session) {
  return (session?.messageAnchors ?? []).map((anchor) => (typeof anchor === 'object' ? anchor.taskId : String(anchor)));
}

describe('stopping a reply in the shell', () => {
  let signedIn;
  let sandbox;
  let shell;
  let page;
  let platform;
  let agent;

  before(async () => {
    signedIn = await startSignedInShell({
      sandboxEnv: {
        SANDBOX_LOG: '1',
        SANDBOX_LAUNCH_MS: '0',
        // The slow agent's run lasts long enough to be stopped while it thinks.
        SANDBOX_SLOW_MS: '30000',
      },
    });
    ({ sandbox, shell } = signedIn);
    page = chatPage(shell.session);
    platform = platformOf(sandbox, signedIn.environment);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
    agent = await platform.launchAgent('mkt-deep-research', 'deep-research');
  });

  after(async () => {
    await signedIn?.stop();
  });

  /** Opens a new chat with the agent, sends `text` and waits until the reply thinks; answers the chat id. */
  async function startSlowReply(text) {
    await page.open(`/chat?agentId=${agent.id}&chatId=`);
    await page.waitFor(`const input = document.querySelector(${JSON.stringify(INPUT)}); return !!input && !input.disabled;`, REPLY_MS);
    await page.type(INPUT, `${text}${ENTER}`);
    await page.waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`);
    await page.waitFor(`return /Researching/.test(document.querySelector(${JSON.stringify(ASSISTANT)})?.textContent ?? '');`, REPLY_MS);
    return page.chatId();
  }

  /** The task of the chat's only turn, once the session service lists it. */
  async function onlyTask(chatId) {
    let tasks = [];
    await until(async () => (tasks = anchorTaskIds(await platform.session(chatId))).length === 1, 'the turn is registered');
    return tasks[0];
  }

  const taskState = async (taskId) => (await platform.rpc(agent.id, 'tasks/get', { id: taskId, historyLength: 0 })).status.state;

  it("stops a slow agent's reply: the task is canceled at the agent, and the reopened chat shows it stopped", async () => {
    const path = `/agents/${agent.id}`;
    const chatId = await startSlowReply('Квантовые компьютеры');
    await page.click(STOP);

    // The answer so far stays, marked stopped in the interface's language; the input is usable again.
    await page.waitFor(present(STOPPED), REPLY_MS);
    assert.match(await page.text(STOPPED), /Ответ остановлен/);
    // (The thinking folds up once the reply has ended; its label stays.)
    assert.match(await page.text(ASSISTANT), /Думал/);
    await page.waitFor(`return !document.querySelector(${JSON.stringify(INPUT)}).disabled;`);
    assert.equal(await page.count(STOP), 0);

    const taskId = await onlyTask(chatId);
    await until(async () => (await taskState(taskId)) === 'canceled', 'the task is canceled at the agent');
    await until(() => sandbox.rpcCalls(path, 'tasks/cancel') === 1, 'one tasks/cancel');

    // Opened again through the sidebar: read back stopped, not followed.
    const chatItem = `aside [data-item="/chat?agentId=${agent.id}&chatId=${encodeURIComponent(chatId)}"]`;
    await page.click('aside [data-item="/"]');
    await page.waitFor(present('[data-screen="catalog"]'));
    await page.waitFor(present(chatItem), REPLY_MS);
    const readsBefore = sandbox.rpcCalls(path, 'tasks/get');
    await page.click(chatItem);
    await page.waitFor(present(USER), REPLY_MS);
    await until(() => sandbox.rpcCalls(path, 'tasks/get') > readsBefore, 'the history is read');
    await page.waitFor(present(STOPPED), REPLY_MS);
    assert.equal(await page.count(ASSISTANT), 1);
    assert.equal(await page.count(STOP), 0, 'nothing is being written');
    assert.equal(sandbox.rpcCalls(path, 'tasks/resubscribe'), 0, 'the stopped task is not followed');
    assert.equal(await taskState(taskId), 'canceled');
  });

  it('stops a reply with Escape', async () => {
    const chatId = await startSlowReply('Термоядерный синтез');
    // The input gives up focus while the reply is written; Escape goes to the page.
    await shell.session.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: ESCAPE }, { type: 'keyUp', value: ESCAPE }] }],
    });
    await shell.session.command('DELETE', '/actions');
    await page.waitFor(present(STOPPED), REPLY_MS);
    const taskId = await onlyTask(chatId);
    await until(async () => (await taskState(taskId)) === 'canceled', 'the task is canceled at the agent');
  });
});
