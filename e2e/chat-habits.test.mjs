// Everyday chat habits in the real shell against the sandbox: the choices of a tool approval
// request answered with a button, and the unsent text of a chat and of an agent's new-chat input
// kept through a switch of chats and a restart of the app.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { ENTER, REPLY_MS, chatPage, platformOf, present } from './lib/chat-page.mjs';
import { startSignedInShell } from './lib/signed-in-shell.mjs';

const INPUT = '[data-screen="chat"] textarea';
const USER = '[data-message][data-role="user"]';
const CHOICES = '[data-approval-choices]';
const DRAFTS_KEY = '@orlune/drafts';

describe('chat habits in the shell', () => {
  let signedIn;
  let page;
  let agent;
  let chatId;

  before(async () => {
    signedIn = await startSignedInShell({ sandboxEnv: { SANDBOX_LAUNCH_MS: '0' } });
    page = chatPage(signedIn.shell.session);
    await page.waitFor(present('[data-catalogue-header]'), REPLY_MS);
    agent = await platformOf(signedIn.sandbox, signedIn.environment).launchAgent(
      'mkt-infrastructure-operator',
      'infrastructure-operator',
      { env: { rawEnvs: { CLUSTER_NAME: 'sandbox-cluster' } } },
    );
  });

  after(async () => {
    await signedIn?.stop();
  });

  const userTurns = () =>
    page.run(`return [...document.querySelectorAll(${JSON.stringify(USER)})].map((turn) => turn.textContent.trim());`);
  const inputValue = () => page.run(`return document.querySelector(${JSON.stringify(INPUT)})?.value ?? null;`);
  const storedDrafts = () => {
    const store = JSON.parse(readFileSync(join(signedIn.environment.appDataDir, 'orlune.app.json'), 'utf8'));
    return typeof store[DRAFTS_KEY] === 'string' ? JSON.parse(store[DRAFTS_KEY]) : {};
  };
  async function untilStored(predicate) {
    for (let attempt = 0; attempt < 100 && !predicate(storedDrafts()); attempt += 1) await sleep(100);
    assert.ok(predicate(storedDrafts()), `drafts kept: ${JSON.stringify(storedDrafts())}`);
  }

  it('answers a tool approval with a choice button, continuing the task', async () => {
    await page.open(`/chat?agentId=${agent.id}`);
    await page.waitFor(present('[data-agent-availability="ready"]'), REPLY_MS);
    await page.waitFor(present(INPUT));
    await page.type(INPUT, `Перезапусти billing-api${ENTER}`);
    await page.waitFor(present(`${CHOICES} button`), REPLY_MS);
    chatId = await page.chatId();
    assert.deepEqual(
      await page.run(`return [...document.querySelectorAll('${CHOICES} button')].map((button) => button.textContent);`),
      ['Approve', 'Reject'],
    );
    // Typing stays possible next to the choices.
    assert.equal(await page.run(`return document.querySelector(${JSON.stringify(INPUT)}).disabled;`), false);

    await page.click(`${CHOICES} button:first-child`);
    await page.waitFor(
      `return [...document.querySelectorAll('[data-message][data-role="assistant"]')].some((answer) =>
         answer.textContent.includes('Restarted billing-api in prod.'));`,
      REPLY_MS,
    );
    assert.deepEqual(await userTurns(), ['Перезапусти billing-api', 'Approve']);
    assert.equal(await page.count(CHOICES), 0, 'the choices are gone once answered');
  });

  it("keeps a chat's and the new-chat input's unsent text through a switch and a restart", async () => {
    await page.type(INPUT, 'Черновик в чате');
    // To the agent's page by the header's agent button, inside the app.
    await page.click('[data-agent-pill]');
    await page.waitFor(present('[data-chat-mode="agent"] textarea'));
    assert.equal(await inputValue(), '');
    await page.type(INPUT, 'Черновик нового чата');
    await untilStored(
      (drafts) =>
        drafts[`chat:${chatId}`]?.text === 'Черновик в чате' && drafts[`new:${agent.id}`]?.text === 'Черновик нового чата',
    );

    const shell = await signedIn.restartShell();
    page = chatPage(shell.session);
    await page.waitFor(present('[data-layout="main"]'), 30_000);
    await page.open(`/chat?agentId=${agent.id}&chatId=${chatId}`);
    await page.waitFor(`return document.querySelector(${JSON.stringify(INPUT)})?.value === 'Черновик в чате';`, REPLY_MS);
    await page.open(`/chat?agentId=${agent.id}`);
    await page.waitFor(
      `return document.querySelector(${JSON.stringify(INPUT)})?.value === 'Черновик нового чата';`,
      REPLY_MS,
    );

    // Sent, the new chat's draft is gone; the other chat's stays.
    await page.waitFor(`return document.querySelector(${JSON.stringify(INPUT)})?.disabled === false;`, REPLY_MS);
    await page.type(INPUT, ENTER);
    await page.waitFor(`return (new URLSearchParams(location.search).get('chatId') ?? '') !== '';`, REPLY_MS);
    await untilStored((drafts) => drafts[`new:${agent.id}`] === undefined && drafts[`chat:${chatId}`] !== undefined);
  });
});
