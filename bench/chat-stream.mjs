// A long reply streamed into the chat screen of the real shell, against the same reply drawn once
// from the finished chat. The sandbox agent "reply-long-markdown" streams about 100 KB of Markdown
// (code blocks in six languages, tables) as 3,000 appending artifact updates. In one run:
//   1. the reply streams in (the screen shows it as plain text, then Markdown once it is done),
//      while the up arrow is pressed on the page now and then (the chat input is closed while a
//      reply streams, so nothing can be typed into it);
//   2. the same presses with nothing going on (the delivery's own cost);
//   3. the chat is opened again from the sidebar: its history is read back from the agent and the
//      finished reply is drawn once as Markdown;
//   4. a second reply streams into that chat, under the finished first one.
// Reported for 1 against 3: the longest main-thread task, and the time from the reply's last byte
// reaching the page to the first frame after its final Markdown is in the document. For 1 against
// 2: the worst and median delay from sending a key press (WebDriver actions) to the frame after
// the page handled it. For 4 against 1: the cost of the streaming reply's plain-text updates (the
// main-thread stretches in which its bubble changed), early and late in the stream. WebDriver
// wheel actions were tried for a scroll instead of keys: the page heard of only a few of them.
//
// WebKit has no 'longtask' entries, so a probe injected into the page measures the main thread: a
// chain of zero-delay timers (each waits at most ~4 ms when the thread is free) logs every gap
// between two of its runs; a gap is a stretch the thread could not serve anything else. Frames
// are watched with requestAnimationFrame the same way. The reply's last byte is the responseEnd of
// the page's own resource timing for the agent request (the network process's clock of the last
// byte, so a busy page does not delay it). Run under Xvfb with a session bus (bench/run does).
import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment } from '../e2e/lib/shell-env.mjs';
import { signedInEnvironment } from '../e2e/lib/signed-in.mjs';

const AGENT = 'reply-long-markdown';
const RUNS = Number(process.env.CHAT_STREAM_RUNS ?? 3);
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const ENTER = '\uE007';
const REPLY_MS = 180_000;
/** Gaps of the timer probe up to this long are its own waiting (about 4 ms) and not logged. */
const GAP_MS = 6;
/** How long after the final frame the window of the longest task stays open. */
const SETTLE_MS = 1000;
const IDLE_KEYS = 20;
const KEY_PAUSE_MS = 100;
const ARROW_UP = '\uE013';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Installed once in the page: the task-gap and frame-gap logs, key timings and Markdown arrivals. */
const PROBE = `
if (window.__orluneBench) return true;
const GAP_MS = ${GAP_MS};
const bench = { gaps: [], frameGaps: [], keys: [], markdown: [], bubbleChanges: 0, otherChanges: 0, bubbleTimes: [] };
window.__orluneBench = bench;
const wall = () => performance.timeOrigin + performance.now();
let last = performance.now();
const tick = () => {
  const now = performance.now();
  if (now - last > GAP_MS) bench.gaps.push([last, now]);
  last = now;
  setTimeout(tick, 0);
};
setTimeout(tick, 0);
let lastFrame = performance.now();
const frame = (now) => {
  if (now - lastFrame > 20) bench.frameGaps.push([lastFrame, now]);
  lastFrame = now;
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
document.addEventListener('keydown', () => {
  const entry = { handled: wall(), frame: 0 };
  bench.keys.push(entry);
  requestAnimationFrame(() => { entry.frame = wall(); });
}, true);
const lastAnswer = () => [...document.querySelectorAll('[data-message][data-role="assistant"]')].at(-1);
new MutationObserver((records) => {
  const answer = lastAnswer();
  let bubble = false;
  let other = false;
  for (const record of records) {
    const node = record.target.nodeType === 1 ? record.target : record.target.parentElement;
    if (answer && node && answer.contains(node)) bubble = true;
    else if (node && node.closest('[data-message]')) other = true;
  }
  if (bubble) {
    bench.bubbleChanges += 1;
    bench.bubbleTimes.push(performance.now());
  }
  if (other) bench.otherChanges += 1;
  const markdown = answer?.querySelector('[data-markdown]');
  if (markdown && markdown !== bench.seenMarkdown) {
    bench.seenMarkdown = markdown;
    const entry = { inDocument: performance.now(), frame: 0, length: markdown.textContent.length,
      codeBlocks: markdown.querySelectorAll('pre').length, tables: markdown.querySelectorAll('table').length };
    bench.markdown.push(entry);
    requestAnimationFrame(() => { entry.frame = performance.now(); });
  }
}).observe(document.body, { childList: true, subtree: true, characterData: true });
return true;
`;

const percentile = (values, p) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const longestIn = (gaps, from, to) =>
  gaps.filter(([start, end]) => end > from && start < to).reduce((most, [start, end]) => Math.max(most, end - start), 0);
/** The main-thread stretches within [from, to] in which the reply's bubble changed. */
const updateTasks = (gaps, times, from, to) =>
  gaps
    .filter(([start, end]) => start >= from && end <= to && times.some((at) => at >= start && at <= end))
    .map(([start, end]) => end - start);
const ms = (value) => `${value.toFixed(1)} ms`;
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;

/** One whole run in a fresh sandbox and shell: the figures of the four parts. */
async function measureOnce() {
  const sandbox = await startSandbox({ env: { SANDBOX_SCENARIOS: AGENT, SANDBOX_LAUNCH_MS: '0' } });
  const environment = await signedInEnvironment(sandbox, freshEnvironment({ extraCaFile: sandbox.caFile }));
  const shell = await startShell(environment);
  const { session } = shell;
  const run = (script, args) => session.execute(script, args);
  const waitFor = (script, timeoutMs) => session.waitFor(script, timeoutMs ? { timeoutMs } : {});
  const present = (css) => `return !!document.querySelector(${JSON.stringify(css)});`;
  const find = async (css) => {
    const found = await session.command('POST', '/element', { using: 'css selector', value: css });
    return found[ELEMENT] ?? Object.values(found)[0];
  };
  const click = async (css) => session.command('POST', `/element/${await find(css)}/click`, {});
  const probe = () => run('return window.__orluneBench;');
  /** Resource timing of the agent's own address (its JSON-RPC binding) from `since` on. */
  const agentRequests = (since) =>
    run(
      `return performance.getEntriesByType('resource')
        .filter((entry) => entry.name.replace(/\\/$/, '').endsWith('/agents/${AGENT}') && entry.startTime >= arguments[0])
        .map((entry) => ({ start: entry.startTime, end: entry.responseEnd }));`,
      [since],
    );

  /**
   * Presses the up arrow on the page (a reader's key for going back up) until `done()` says stop;
   * answers when each press was sent (wall clock).
   */
  async function pressKeys({ count = Infinity, done = async () => false }) {
    const sent = [];
    for (let i = 0; i < count && !(await done()); i++) {
      sent.push(Date.now());
      await session.command('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: ARROW_UP }, { type: 'keyUp', value: ARROW_UP }] }],
      });
      await sleep(KEY_PAUSE_MS);
    }
    await session.command('DELETE', '/actions');
    return sent;
  }

  /**
   * The delay from each press sent to the frame after the page handled its key event (matched by
   * time: the first event after it was sent and before the next press); presses the page never
   * heard of are counted apart.
   */
  async function keyDelays(from, sent) {
    const heard = (await probe()).keys.slice(from);
    const delays = [];
    let unheard = 0;
    sent.forEach((at, i) => {
      const next = sent[i + 1] ?? Infinity;
      const first = heard.find((entry) => entry.handled >= at && entry.handled < next);
      if (first) delays.push((first.frame || first.handled) - at);
      else unheard += 1;
    });
    return { delays, unheard };
  }

  try {
    await waitFor(present('[data-catalogue-header]'), 30_000);
    await run(`location.assign('/chat?agentId=${AGENT}'); return true;`);
    await waitFor(present('[data-agent-availability="ready"]'), 30_000);
    await waitFor(present('[data-screen="chat"] textarea'), 30_000);
    await run(PROBE);
    const longtask = await run("return (globalThis.PerformanceObserver?.supportedEntryTypes ?? []).includes('longtask');");
    const begun = await run('return performance.now();');
    const textarea = '[data-screen="chat"] textarea';
    await session.command('POST', `/element/${await find(textarea)}/value`, { text: `A long answer, please${ENTER}` });

    // 1. Streaming, with keys pressed meanwhile.
    await waitFor(present('[data-message][data-role="assistant"]'), REPLY_MS);
    const streamChanges = await probe();
    const streamKeys = streamChanges.keys.length;
    const sentWhileStreaming = await pressKeys({
      done: async () => (await probe()).markdown.length > 0,
    });
    await waitFor('return (window.__orluneBench.markdown[0]?.frame ?? 0) > 0;', REPLY_MS);
    await sleep(SETTLE_MS);
    const afterStream = await probe();
    const streamed = afterStream.markdown[0];
    const [streamRequest] = (await agentRequests(begun)).filter((entry) => entry.end <= streamed.inDocument).slice(-1);
    if (!streamRequest) throw new Error('the page has no resource timing for the agent request');
    const chatId = await run(`return new URLSearchParams(location.search).get('chatId');`);

    // 2. The same keys with nothing going on.
    const idleFrom = afterStream.keys.length;
    const sentIdle = await pressKeys({ count: IDLE_KEYS });
    await sleep(SETTLE_MS);

    // 3. The chat opened again from the sidebar: its history read back and drawn once.
    await click(`aside [data-item="/chat?agentId=${AGENT}"]`);
    await waitFor(`return !document.querySelector('[data-chat="${chatId}"]');`, 30_000);
    const chatItem = `aside [data-item="/chat?agentId=${AGENT}&chatId=${encodeURIComponent(chatId)}"]`;
    await waitFor(present(chatItem), 30_000);
    const reopened = await run('return performance.now();');
    await click(chatItem);
    await waitFor(`return window.__orluneBench.markdown.some((entry) => entry.inDocument > ${reopened} && entry.frame > 0);`, REPLY_MS);
    await sleep(SETTLE_MS);
    const afterOnce = await probe();
    const once = afterOnce.markdown.find((entry) => entry.inDocument > reopened);
    const [historyRequest] = (await agentRequests(reopened)).filter((entry) => entry.end <= once.inDocument).slice(-1);
    if (!historyRequest) throw new Error('the page has no resource timing for the history request');

    // 4. A second reply streamed in the reopened chat, under the finished first one: its updates
    // must cost what the first reply's did (only the streaming message is drawn again).
    await waitFor(`return !document.querySelector('[data-screen="chat"] textarea')?.disabled;`, 30_000);
    const secondFrom = await run('return performance.now();');
    await session.command('POST', `/element/${await find(textarea)}/value`, { text: `Once more, please${ENTER}` });
    await waitFor(
      `return window.__orluneBench.markdown.some((entry) => entry.inDocument > ${secondFrom} && entry.frame > 0);`,
      REPLY_MS,
    );
    await sleep(SETTLE_MS);
    const afterSecond = await probe();
    const second = afterSecond.markdown.find((entry) => entry.inDocument > secondFrom);
    const [secondRequest] = (await agentRequests(secondFrom)).filter((entry) => entry.end <= second.inDocument).slice(-1);
    if (!secondRequest) throw new Error('the page has no resource timing for the second reply');
    const answers = await run(`return document.querySelectorAll('[data-message][data-role="assistant"] [data-markdown]').length;`);

    const streamHeard = await keyDelays(streamKeys, sentWhileStreaming);
    const idleHeard = await keyDelays(idleFrom, sentIdle);
    const streamDelays = streamHeard.delays;
    const idleDelays = idleHeard.delays;
    const streamedTask = longestIn(afterOnce.gaps, streamRequest.start, streamed.frame + SETTLE_MS);
    const onceTask = longestIn(afterOnce.gaps, historyRequest.start, once.frame + SETTLE_MS);
    const whileArriving = longestIn(afterOnce.gaps, streamRequest.start, streamRequest.end);
    // Where the longest stretches before the last byte fell, from the request's start.
    const arrivingGaps = afterOnce.gaps
      .filter(([start, end]) => end > streamRequest.start && start < streamRequest.end)
      .sort((a, b) => b[1] - b[0] - (a[1] - a[0]))
      .slice(0, 3)
      .map(([start, end]) => `${Math.round(end - start)} ms at ${Math.round(start - streamRequest.start)} ms`);
    const streamedFrame = longestIn(afterOnce.frameGaps, streamRequest.start, streamed.frame + SETTLE_MS);
    const onceFrame = longestIn(afterOnce.frameGaps, historyRequest.start, once.frame + SETTLE_MS);
    const streamedFinal = streamed.frame - streamRequest.end;
    const onceFinal = once.frame - historyRequest.end;
    const firstUpdates = updateTasks(afterSecond.gaps, afterSecond.bubbleTimes, streamRequest.start, streamRequest.end);
    const secondUpdates = updateTasks(afterSecond.gaps, afterSecond.bubbleTimes, secondRequest.start, secondRequest.end);
    const third = (list, end) => (end ? list.slice(-Math.ceil(list.length / 3)) : list.slice(0, Math.ceil(list.length / 3)));
    const p50 = (list) => percentile(list, 0.5);
    return {
      longtask,
      eventsMs: streamRequest.end - streamRequest.start,
      drawn: `${streamed.length} | ${once.length} characters, ${streamed.codeBlocks} | ${once.codeBlocks} code blocks, ${streamed.tables} | ${once.tables} tables`,
      redraws: `the reply's bubble changed in ${afterStream.bubbleChanges - streamChanges.bubbleChanges} mutation batches, other messages in ${afterStream.otherChanges - streamChanges.otherChanges}`,
      answers,
      streamedTask,
      onceTask,
      whileArriving,
      arrivingGaps,
      streamedFrame,
      onceFrame,
      streamedFinal,
      onceFinal,
      firstUpdates: firstUpdates.length,
      secondUpdates: secondUpdates.length,
      firstEarly: p50(third(firstUpdates, false)),
      secondEarly: p50(third(secondUpdates, false)),
      firstLate: p50(third(firstUpdates, true)),
      secondLate: p50(third(secondUpdates, true)),
      firstMost: Math.max(0, ...firstUpdates),
      secondMost: Math.max(0, ...secondUpdates),
      streamPresses: sentWhileStreaming.length,
      idlePresses: sentIdle.length,
      unheard: streamHeard.unheard + idleHeard.unheard,
      worstStream: Math.max(...streamDelays),
      worstIdle: Math.max(...idleDelays),
      medianStream: percentile(streamDelays, 0.5),
      medianIdle: percentile(idleDelays, 0.5),
    };
  } finally {
    await shell.stop();
    await sandbox.stop();
    environment.cleanup();
  }
}

const runs = [];
for (let i = 0; i < RUNS; i++) runs.push(await measureOnce());
/** The median of a figure over the runs, with its range when there are several. */
const over = (key) => {
  const values = runs.map((figures) => figures[key]);
  const median = percentile(values, 0.5);
  return { median, text: RUNS > 1 ? `${ms(median)} (${ms(Math.min(...values))}-${ms(Math.max(...values))})` : ms(median) };
};
const row = (label, a, b) => {
  const [first, second] = [over(a), over(b)];
  console.log(`  ${label}: ${first.text} | ${second.text} | ${ratio(first.median, second.median)}`);
};

console.log(
  `main thread measured by the timer probe (the engine ${runs[0].longtask ? 'also offers' : 'offers no'} 'longtask' entries); ` +
    (RUNS > 1 ? `medians of ${RUNS} runs (range)` : 'one run'),
);
console.log(`streamed (3,000 events over ${over('eventsMs').text}) | drawn once from the history | ratio:`);
row('longest main-thread task', 'streamedTask', 'onceTask');
console.log(`    of which before the last byte: ${over('whileArriving').text}`);
console.log(`    (the three longest then, from the request's start: ${runs.map((f) => f.arrivingGaps.join(', ')).join('; ')})`);
row('longest gap between frames', 'streamedFrame', 'onceFrame');
row('last byte to the frame after the final Markdown', 'streamedFinal', 'onceFinal');
console.log(`  Markdown drawn: ${runs[0].drawn}`);
console.log(`  while streaming: ${runs.map((figures) => figures.redraws).join('; ')}`);
console.log(
  `plain-text updates of the streaming reply over ${GAP_MS} ms (second reply, under the finished first | first reply | ratio):`,
);
console.log(`  updates: ${runs.map((f) => `${f.secondUpdates} | ${f.firstUpdates}`).join('; ')}`);
row('median, first third of the stream', 'secondEarly', 'firstEarly');
row('median, last third of the stream', 'secondLate', 'firstLate');
row('longest', 'secondMost', 'firstMost');
console.log(`  (${runs[0].answers} answers drawn as Markdown at the end)`);
console.log(
  `key press sent to the frame after the page handled it (${runs.map((f) => f.streamPresses).join(', ')} presses while streaming | ${IDLE_KEYS} idle | ratio):`,
);
const unheard = runs.reduce((sum, figures) => sum + figures.unheard, 0);
if (unheard > 0) console.log(`  (presses the page never heard of: ${unheard})`);
row('worst', 'worstStream', 'worstIdle');
row('median', 'medianStream', 'medianIdle');
