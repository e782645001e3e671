// A long reply streamed into the chat screen of the real shell, its finish, and the same chat
// opened again, each against floors measured in the same run. The sandbox agent
// "reply-long-markdown" streams about 100 KB of Markdown (code blocks in six languages, tables) as
// 3,000 appending artifact updates. In one run:
//   1. the reply streams in, while the up arrow is pressed on the page now and then (the chat input
//      is closed while a reply streams, so nothing can be typed into it); the presses go on through
//      its finish (from the last byte to the frame after the reply is complete and settled);
//   2. the same presses with nothing going on: the floor of the key delay;
//   3. the chat is opened again from the sidebar, with presses going on: its history is read back
//      from the agent and the finished reply is drawn;
//   4. in that chat the agent is asked for the largest single block of that reply alone: the
//      longest task while it is drawn is the floor of the longest task;
//   5. a seeded chat of 200 finished turns (sandbox scenario "session-long-chat": Markdown answers
//      from a line to a few KB) is opened from the sidebar, with presses going on, until its latest
//      turn is complete; then its scroller is set to the top again and again (older turns load,
//      12 a window, as the view nears the top) until no older turns remain and the first turn is
//      drawn, the presses still going on.
// Reported for 1 (streaming, finish), 3 and 5 (opening, scroll to the top): the longest
// main-thread task against the floor of 4, and the median and worst delay from sending a key press
// (WebDriver actions) to the frame after the page handled it, against those of 2; for 5 also where
// its three longest stretches fell. A figure that a run cannot measure is reported as such
// and the others still print. WebDriver wheel actions were tried for a scroll instead of keys:
// the page heard of only a few of them.
//
// WebKit has no 'longtask' entries, so a probe injected into the page measures the main thread: a
// chain of zero-delay timers (each waits at most ~4 ms when the thread is free) logs every gap
// between two of its runs; a gap is a stretch the thread could not serve anything else. Frames
// are watched with requestAnimationFrame the same way. The reply's last byte is the responseEnd of
// the page's own resource timing for the agent request (the network process's clock of the last
// byte, so a busy page does not delay it). A reply is complete when its Markdown is drawn to the
// end and its action row (the copy button) is shown. Run under Xvfb with a session bus (bench/run
// does).
import { startSandbox } from '../e2e/lib/sandbox.mjs';
import { startShell } from '../e2e/lib/shell.mjs';
import { freshEnvironment } from '../e2e/lib/shell-env.mjs';
import { signedInEnvironment } from '../e2e/lib/signed-in.mjs';

const AGENT = 'reply-long-markdown';
/** The seeded chat of 200 finished turns (scenario "session-long-chat") and its agent. */
const LONG_CHAT = 'session-long-chat';
const LONG_CHAT_AGENT = 'sessions-agent';
const LONG_CHAT_TURNS = 200;
const SCROLL_MS = 300_000;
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

/** Installed once in the page: the task-gap and frame-gap logs, key timings and complete replies. */
const PROBE = `
if (window.__orluneBench) return true;
const GAP_MS = ${GAP_MS};
const bench = { gaps: [], frameGaps: [], keys: [], complete: [] };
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
let seenComplete;
new MutationObserver(() => {
  const answer = lastAnswer();
  const markdown = answer?.querySelector('[data-markdown]');
  const complete = markdown && !answer.querySelector('[data-markdown][aria-busy]') &&
    answer.querySelector('button[aria-label="Копировать"]');
  if (complete && answer !== seenComplete) {
    seenComplete = answer;
    const entry = { inDocument: performance.now(), frame: 0, length: markdown.textContent.length,
      codeBlocks: answer.querySelectorAll('[data-language]').length, tables: answer.querySelectorAll('table').length };
    bench.complete.push(entry);
    requestAnimationFrame(() => { entry.frame = performance.now(); });
  }
}).observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true, attributeFilter: ['aria-busy'] });
return true;
`;

const percentile = (values, p) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const longestIn = (gaps, from, to) =>
  gaps.filter(([start, end]) => end > from && start < to).reduce((most, [start, end]) => Math.max(most, end - start), 0);
const ms = (value) => `${value.toFixed(1)} ms`;

/** A figure, or why it could not be measured. */
const missing = (why) => ({ missing: why });
const measured = (value) => (Number.isFinite(value) ? { value } : missing('no value'));

/** One whole run in a fresh sandbox and shell: the figures of the four parts. */
async function measureOnce() {
  const sandbox = await startSandbox({ env: { SANDBOX_SCENARIOS: `${AGENT} ${LONG_CHAT}`, SANDBOX_LAUNCH_MS: '0' } });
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
  const now = () => run('return performance.now();');
  /** Resource timing of the agent's own address (its JSON-RPC binding) within [from, to]. */
  const agentRequest = async (from, to) =>
    (
      await run(
        `return performance.getEntriesByType('resource')
          .filter((entry) => entry.name.replace(/\\/$/, '').endsWith('/agents/${AGENT}') && entry.startTime >= arguments[0])
          .map((entry) => ({ start: entry.startTime, end: entry.responseEnd }));`,
        [from],
      )
    )
      .filter((entry) => entry.end <= to)
      .at(-1);
  /** The first reply completed after `from` whose frame is drawn, once it has settled. */
  const completeAfter = async (from) => {
    await waitFor(`return window.__orluneBench.complete.some((entry) => entry.inDocument > ${from} && entry.frame > 0);`, REPLY_MS);
    await sleep(SETTLE_MS);
    return (await probe()).complete.find((entry) => entry.inDocument > from);
  };

  /** Presses the up arrow on the page every KEY_PAUSE_MS until `done()` says stop; answers when each was sent (wall clock). */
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
   * The delays from each press sent within [from, to) (wall clock) to the frame after the page
   * handled its key event (the first event after it was sent and before the next press).
   */
  function keyDelays(keys, sent, from, to) {
    const delays = [];
    sent.forEach((at, i) => {
      if (at < from || at >= to) return;
      const next = sent[i + 1] ?? Infinity;
      const first = keys.find((entry) => entry.handled >= at && entry.handled < next);
      if (first) delays.push((first.frame || first.handled) - at);
    });
    return delays;
  }
  const keyFigures = (delays, why) =>
    delays.length === 0
      ? { median: missing(why), worst: missing(why) }
      : { median: measured(percentile(delays, 0.5)), worst: measured(Math.max(...delays)) };

  /**
   * Opens the long chat from the sidebar and waits for its latest turn to be complete, then sets
   * the scroller to its top again and again (older turns load as the view nears the top) until no
   * older turns remain and the first turn is drawn; keys are pressed all the while. Answers the
   * page times of each part and the presses sent in each (wall clock), or why it stopped.
   */
  async function openAndScrollLongChat() {
    const item = `aside [data-item="/chat?agentId=${LONG_CHAT_AGENT}&chatId=${LONG_CHAT}"]`;
    try {
      await waitFor(present(item), 30_000);
    } catch {
      return { missing: `the sidebar never listed the chat ${LONG_CHAT}` };
    }
    const opened = await now();
    const openedWall = Date.now();
    await click(item);
    let openSettled = Infinity;
    const sentOpening = await pressKeys({
      done: async () => {
        const entry = (await probe()).complete.find((e) => e.inDocument > opened && e.frame > 0);
        if (entry) openSettled = Math.min(openSettled, Date.now() + SETTLE_MS);
        return Date.now() >= openSettled || Date.now() - openedWall > REPLY_MS;
      },
    });
    const latest = (await probe()).complete.find((e) => e.inDocument > opened && e.frame > 0);
    if (!latest) return { missing: `the latest turn of ${LONG_CHAT} was not drawn within ${REPLY_MS / 1000} s` };
    const lastTurnShown = await run(
      `return [...document.querySelectorAll('[data-chat="${LONG_CHAT}"] [data-message][data-role="assistant"]')].at(-1)?.textContent.includes('turn ${LONG_CHAT_TURNS}') ?? false;`,
    );

    // Each step sets the view to the top when it has left it; the step count is how often.
    const scrollStep = `
      const scroller = document.querySelector('[data-chat="${LONG_CHAT}"] [data-chat-scroll]');
      if (!scroller) return { gone: true };
      const marker = scroller.querySelector('[data-older-marker]');
      const first = scroller.querySelector('[data-message]');
      const top = !marker && !!first && first.textContent.includes('Turn 1:');
      const moved = scroller.scrollTop !== 0;
      if (!top && moved) scroller.scrollTop = 0;
      return { top, moved: !top && moved, turns: scroller.querySelectorAll('[data-message][data-role="user"]').length, at: performance.now() };
    `;
    const scrolled = await now();
    const scrolledWall = Date.now();
    let steps = 0;
    let reached;
    let topSettled = Infinity;
    const sentScrolling = await pressKeys({
      done: async () => {
        const state = await run(scrollStep);
        if (state.gone) return true;
        if (state.moved) steps += 1;
        if (state.top && !reached) {
          reached = state;
          topSettled = Date.now() + SETTLE_MS;
        }
        return Date.now() >= topSettled || Date.now() - scrolledWall > SCROLL_MS;
      },
    });
    const turns = await run(`return document.querySelectorAll('[data-chat="${LONG_CHAT}"] [data-message][data-role="user"]').length;`);
    return {
      opened,
      openedWall,
      latest,
      lastTurnShown,
      scrolled,
      scrolledWall,
      reached,
      steps,
      turns,
      sentOpening,
      sentScrolling,
    };
  }

  try {
    await waitFor(present('[data-catalogue-header]'), 30_000);
    await run(`location.assign('/chat?agentId=${AGENT}'); return true;`);
    await waitFor(present('[data-agent-availability="ready"]'), 30_000);
    await waitFor(present('[data-screen="chat"] textarea'), 30_000);
    await run(PROBE);
    const longtask = await run("return (globalThis.PerformanceObserver?.supportedEntryTypes ?? []).includes('longtask');");
    const origin = await run('return performance.timeOrigin;');
    const wall = (pageTime) => origin + pageTime;
    const begun = await now();
    const textarea = '[data-screen="chat"] textarea';
    const inputReady = `return !document.querySelector('${textarea}')?.disabled;`;
    await session.command('POST', `/element/${await find(textarea)}/value`, { text: `A long answer, please${ENTER}` });

    // 1. Streaming and its finish, with keys pressed meanwhile.
    await waitFor(present('[data-message][data-role="assistant"]'), REPLY_MS);
    let settledAt = Infinity;
    const sentStreaming = await pressKeys({
      done: async () => {
        const entry = (await probe()).complete.find((e) => e.inDocument > begun && e.frame > 0);
        if (entry) settledAt = Math.min(settledAt, Date.now() + SETTLE_MS);
        return Date.now() >= settledAt;
      },
    });
    const streamed = await completeAfter(begun);
    const streamRequest = await agentRequest(begun, streamed.inDocument);
    const chatId = await run(`return new URLSearchParams(location.search).get('chatId');`);

    // 2. The same keys with nothing going on.
    const sentIdle = await pressKeys({ count: IDLE_KEYS });
    await sleep(SETTLE_MS);

    // 3. The chat opened again from the sidebar, with keys pressed meanwhile.
    await click(`aside [data-item="/chat?agentId=${AGENT}"]`);
    await waitFor(`return !document.querySelector('[data-chat="${chatId}"]');`, 30_000);
    const chatItem = `aside [data-item="/chat?agentId=${AGENT}&chatId=${encodeURIComponent(chatId)}"]`;
    await waitFor(present(chatItem), 30_000);
    const reopened = await now();
    const reopenedWall = Date.now();
    await click(chatItem);
    let reopenSettled = Infinity;
    const sentReopen = await pressKeys({
      done: async () => {
        const entry = (await probe()).complete.find((e) => e.inDocument > reopened && e.frame > 0);
        if (entry) reopenSettled = Math.min(reopenSettled, Date.now() + SETTLE_MS);
        return Date.now() >= reopenSettled;
      },
    });
    const once = await completeAfter(reopened);

    // 4. The largest single block of the reply alone, asked for in the same chat.
    await waitFor(inputReady, 30_000);
    const floorFrom = await now();
    await session.command('POST', `/element/${await find(textarea)}/value`, { text: `The largest block, please${ENTER}` });
    const floorReply = await completeAfter(floorFrom);

    // 5. The chat of 200 turns opened from the sidebar, then scrolled to its first turn, with keys
    // pressed meanwhile.
    const longChat = await openAndScrollLongChat();
    const figures = await probe();
    const { gaps, keys } = figures;

    const floorTask = measured(longestIn(gaps, floorFrom, floorReply.frame + SETTLE_MS));
    const idle = keyFigures(keyDelays(keys, sentIdle, 0, Infinity), 'the page heard none of the idle presses');
    const noRequest = missing('the page has no resource timing for the agent request');
    const streamingTask = streamRequest ? measured(longestIn(gaps, streamRequest.start, streamRequest.end)) : noRequest;
    const finishTask = streamRequest ? measured(longestIn(gaps, streamRequest.end, streamed.frame + SETTLE_MS)) : noRequest;
    const reopenTask = measured(longestIn(gaps, reopened, once.frame + SETTLE_MS));
    const streamingKeys = streamRequest
      ? keyFigures(keyDelays(keys, sentStreaming, 0, wall(streamRequest.end)), 'no press was sent while the reply streamed')
      : { median: noRequest, worst: noRequest };
    const finishMs = streamRequest ? streamed.frame + SETTLE_MS - streamRequest.end : NaN;
    const finishKeys = streamRequest
      ? keyFigures(
          keyDelays(keys, sentStreaming, wall(streamRequest.end), Infinity),
          `no press was sent in the finish (${Math.round(finishMs)} ms from the last byte to the settled reply)`,
        )
      : { median: noRequest, worst: noRequest };
    const reopenKeys = keyFigures(keyDelays(keys, sentReopen, reopenedWall, Infinity), 'no press was sent while the chat opened');
    const long = longChatFigures(longChat, gaps, keys, keyDelays, keyFigures);
    return {
      ...long,
      longtask,
      drawn: `${streamed.length} | ${once.length} characters, ${streamed.codeBlocks} | ${once.codeBlocks} code blocks, ${streamed.tables} | ${once.tables} tables; the largest block alone ${floorReply.length} characters`,
      eventsMs: streamRequest ? measured(streamRequest.end - streamRequest.start) : noRequest,
      finishMs: streamRequest ? measured(streamed.frame - streamRequest.end) : noRequest,
      reopenMs: measured(once.frame - reopened),
      streamingTask,
      finishTask,
      reopenTask,
      floorTask,
      streamingKeyMedian: streamingKeys.median,
      streamingKeyWorst: streamingKeys.worst,
      finishKeyMedian: finishKeys.median,
      finishKeyWorst: finishKeys.worst,
      reopenKeyMedian: reopenKeys.median,
      reopenKeyWorst: reopenKeys.worst,
      idleKeyMedian: idle.median,
      idleKeyWorst: idle.worst,
      // Where the longest stretches of the stream and its finish fell, from the request's start.
      longestStretches: streamRequest
        ? gaps
            .filter(([start, end]) => end > streamRequest.start && start < streamed.frame + SETTLE_MS)
            .sort((a, b) => b[1] - b[0] - (a[1] - a[0]))
            .slice(0, 3)
            .map(([start, end]) => `${Math.round(end - start)} ms at ${Math.round(start - streamRequest.start)} ms`)
            .join(', ')
        : '',
      presses:
        `${sentStreaming.length} while streaming and finishing, ${sentReopen.length} while reopening, ` +
        `${longChat.sentOpening?.length ?? 0} while opening the long chat, ${longChat.sentScrolling?.length ?? 0} while scrolling it, ${sentIdle.length} idle`,
    };
  } finally {
    await shell.stop();
    await sandbox.stop();
    environment.cleanup();
  }
}

/** The three longest stretches within [from, to), each with where it fell from `from`. */
const longestStretches = (gaps, from, to) =>
  gaps
    .filter(([start, end]) => end > from && start < to)
    .sort((a, b) => b[1] - b[0] - (a[1] - a[0]))
    .slice(0, 3)
    .map(([start, end]) => `${Math.round(end - start)} ms at ${Math.round(start - from)} ms`)
    .join(', ');

/** The figures of the long chat's opening and scroll to the top, or why each is missing. */
function longChatFigures(longChat, gaps, keys, keyDelays, keyFigures) {
  const none = (why) => {
    const figure = missing(why);
    return {
      longChatOpenMs: figure,
      longChatScrollMs: figure,
      longChatOpenTask: figure,
      longChatScrollTask: figure,
      longChatOpenKeyMedian: figure,
      longChatOpenKeyWorst: figure,
      longChatScrollKeyMedian: figure,
      longChatScrollKeyWorst: figure,
      longChatDrawn: why,
      longChatStretches: '',
    };
  };
  if (longChat.missing) return none(longChat.missing);
  const { opened, openedWall, latest, scrolled, scrolledWall, reached, steps, turns } = longChat;
  const openEnd = latest.frame + SETTLE_MS;
  const openKeys = keyFigures(
    keyDelays(keys, longChat.sentOpening, openedWall, Infinity),
    'no press was sent while the long chat opened',
  );
  const drawn =
    `${turns} of ${LONG_CHAT_TURNS} turns drawn after ${steps} scrolls to the top` +
    (longChat.lastTurnShown ? '' : '; the last answer shown was not that of the last turn');
  const opening = {
    longChatOpenMs: measured(latest.frame - opened),
    longChatOpenTask: measured(longestIn(gaps, opened, openEnd)),
    longChatOpenKeyMedian: openKeys.median,
    longChatOpenKeyWorst: openKeys.worst,
  };
  if (!reached) {
    const why = `the first turn was not reached within ${SCROLL_MS / 1000} s (${drawn})`;
    return { ...none(why), ...opening, longChatStretches: `opening: ${longestStretches(gaps, opened, openEnd)}` };
  }
  const scrollEnd = reached.at + SETTLE_MS;
  const scrollKeys = keyFigures(
    keyDelays(keys, longChat.sentScrolling, scrolledWall, Infinity),
    'no press was sent while the long chat scrolled',
  );
  return {
    ...opening,
    longChatScrollMs: measured(reached.at - scrolled),
    longChatScrollTask: measured(longestIn(gaps, scrolled, scrollEnd)),
    longChatScrollKeyMedian: scrollKeys.median,
    longChatScrollKeyWorst: scrollKeys.worst,
    longChatDrawn: drawn,
    longChatStretches: `opening: ${longestStretches(gaps, opened, openEnd)}; scrolling: ${longestStretches(gaps, scrolled, scrollEnd)}`,
  };
}

const runs = [];
for (let i = 0; i < RUNS; i++) {
  try {
    runs.push(await measureOnce());
  } catch (error) {
    console.log(`run ${i + 1} stopped: ${error.message}`);
  }
}
if (runs.length === 0) {
  console.log('not measured: every run stopped');
  process.exit(1);
}
/** The median of a figure over the runs that measured it, with its range; or why none did. */
const over = (key) => {
  const values = runs.map((figures) => figures[key]).filter((figure) => 'value' in figure).map((figure) => figure.value);
  if (values.length === 0) return { median: NaN, text: `not measured: ${runs[0][key].missing}` };
  const median = percentile(values, 0.5);
  const range = values.length > 1 ? ` (${ms(Math.min(...values))}-${ms(Math.max(...values))})` : '';
  const partial = values.length < runs.length ? ` [${values.length} of ${runs.length} runs]` : '';
  return { median, text: `${ms(median)}${range}${partial}` };
};
const against = (label, key, floorKey) => {
  const [figure, floor] = [over(key), over(floorKey)];
  const ratio = Number.isFinite(figure.median) && Number.isFinite(floor.median) ? `, ${(figure.median / floor.median).toFixed(1)}x` : '';
  console.log(`  ${label}: ${figure.text} | floor ${floor.text}${ratio}`);
};

console.log(
  `main thread measured by the timer probe (the engine ${runs[0].longtask ? 'also offers' : 'offers no'} 'longtask' entries); ` +
    (runs.length > 1 ? `medians of ${runs.length} runs (range)` : 'one run'),
);
console.log(`  ${runs[0].drawn}`);
console.log(`  streaming (3,000 events) lasted ${over('eventsMs').text}; last byte to the complete reply ${over('finishMs').text}; reopening to the complete reply ${over('reopenMs').text}`);
console.log('longest main-thread task (floor: the largest block of the reply drawn alone):');
console.log(`  (the three longest of the stream and its finish, from the request's start: ${runs.map((f) => f.longestStretches).join('; ')})`);
against('streaming', 'streamingTask', 'floorTask');
against('finish', 'finishTask', 'floorTask');
against('reopened chat', 'reopenTask', 'floorTask');
console.log(`  (${LONG_CHAT_TURNS}-turn chat: ${runs.map((f) => f.longChatDrawn).join('; ')}; opened to its latest turn in ${over('longChatOpenMs').text}, scrolled to its first in ${over('longChatScrollMs').text})`);
console.log(`  (the three longest of its opening and its scroll, from the start of each: ${runs.map((f) => f.longChatStretches).join(' | ')})`);
against(`${LONG_CHAT_TURNS}-turn chat, opening`, 'longChatOpenTask', 'floorTask');
against(`${LONG_CHAT_TURNS}-turn chat, scroll to the top`, 'longChatScrollTask', 'floorTask');
console.log(`key press sent to the frame after the page handled it (floor: the idle page; ${runs.map((f) => f.presses).join('; ')}):`);
against('streaming, median', 'streamingKeyMedian', 'idleKeyMedian');
against('streaming, worst', 'streamingKeyWorst', 'idleKeyWorst');
against('finish, median', 'finishKeyMedian', 'idleKeyMedian');
against('finish, worst', 'finishKeyWorst', 'idleKeyWorst');
against('reopened chat, median', 'reopenKeyMedian', 'idleKeyMedian');
against('reopened chat, worst', 'reopenKeyWorst', 'idleKeyWorst');
against(`${LONG_CHAT_TURNS}-turn chat opening, median`, 'longChatOpenKeyMedian', 'idleKeyMedian');
against(`${LONG_CHAT_TURNS}-turn chat opening, worst`, 'longChatOpenKeyWorst', 'idleKeyWorst');
against(`${LONG_CHAT_TURNS}-turn chat scroll, median`, 'longChatScrollKeyMedian', 'idleKeyMedian');
against(`${LONG_CHAT_TURNS}-turn chat scroll, worst`, 'longChatScrollKeyWorst', 'idleKeyWorst');
