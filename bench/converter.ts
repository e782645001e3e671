// The cost of turning an agent's event stream into reply chunks, against only reading the same
// stream: 5,000 HTTP+JSON events that build a 200 KB reply, once with every artifact update
// carrying the whole reply so far ("cumulative") and once carrying only the new piece
// ("incremental"). For each: events per second and peak heap of both, and their ratio.
// Built by `vite build --ssr` and run with `node --expose-gc` (bench/converter does both).
import { EventConverter, type ChunkWriter } from "../web/lib/a2a/converter";
import { eventFromWire } from "../web/lib/a2a/http-json-wire";
import { readServerSentEvents } from "../web/lib/a2a/sse";

const EVENTS = Number(process.env.CONVERTER_EVENTS ?? 5000);
const REPLY_BYTES = Number(process.env.CONVERTER_REPLY_BYTES ?? 200 * 1024);
/** Every this many events, a status update with a piece of thinking comes in between. */
const THOUGHT_EVERY = 10;

type Mode = "cumulative" | "incremental";

const encoder = new TextEncoder();

/** Reply text of plain words: nothing in it needs escaping in JSON. */
function replyText(bytes: number): string {
  const words = [
    "agent",
    "stream",
    "reply",
    "chunk",
    "token",
    "event",
    "text",
    "sandbox",
  ];
  let text = "";
  for (let i = 0; text.length < bytes; i += 1)
    text += `${words[i % words.length]} `;
  return text.slice(0, bytes);
}

/**
 * The stream's body, produced as it is read (a cumulative stream is hundreds of megabytes; it is
 * never held whole). The reply's bytes are encoded once and handed out as views.
 */
function eventStream(mode: Mode): ReadableStream<Uint8Array> {
  const text = encoder.encode(replyText(REPLY_BYTES));
  const head = encoder.encode(
    `data: {"artifactUpdate":{"taskId":"t1","contextId":"c1","artifact":{"artifactId":"answer","parts":[{"text":"`,
  );
  const tail = encoder.encode('"}]}}}\n\n');
  const frame = (payload: object) =>
    encoder.encode(`data: ${JSON.stringify(payload)}\n\n`);
  const artifacts = EVENTS - Math.floor(EVENTS / THOUGHT_EVERY);
  let event = 0;
  let artifact = 0;
  return new ReadableStream<Uint8Array>({
    start(controller) {
      controller.enqueue(
        frame({
          task: {
            id: "t1",
            contextId: "c1",
            status: { state: "TASK_STATE_SUBMITTED" },
          },
        }),
      );
    },
    pull(controller) {
      if (event === EVENTS) {
        controller.enqueue(
          frame({
            statusUpdate: {
              taskId: "t1",
              contextId: "c1",
              status: { state: "TASK_STATE_COMPLETED" },
              final: true,
            },
          }),
        );
        controller.close();
        return;
      }
      event += 1;
      if (event % THOUGHT_EVERY === 0) {
        controller.enqueue(
          frame({
            statusUpdate: {
              taskId: "t1",
              contextId: "c1",
              status: {
                state: "TASK_STATE_WORKING",
                message: {
                  messageId: `m${event}`,
                  role: "ROLE_AGENT",
                  content: [
                    { text: ` step ${event}`, metadata: { adkThought: true } },
                  ],
                },
              },
            },
          }),
        );
        return;
      }
      const from = Math.floor((artifact * text.length) / artifacts);
      artifact += 1;
      const to = Math.floor((artifact * text.length) / artifacts);
      controller.enqueue(head);
      controller.enqueue(
        mode === "cumulative" ? text.subarray(0, to) : text.subarray(from, to),
      );
      controller.enqueue(tail);
    },
  });
}

function response(mode: Mode): Response {
  return new Response(eventStream(mode), {
    headers: { "Content-Type": "text/event-stream" },
  });
}

interface Run {
  seconds: number;
  events: number;
  peakHeapBytes: number;
  replyBytes: number;
}

function heapUsed(): number {
  return process.memoryUsage().heapUsed;
}

function collectGarbage(): void {
  (globalThis as { gc?: () => void }).gc?.();
}

/** Only the reading: the frames of the stream cut into events and their data parsed. */
async function bareParse(mode: Mode): Promise<Run> {
  collectGarbage();
  const base = heapUsed();
  let peak = base;
  let events = 0;
  const started = performance.now();
  for await (const event of readServerSentEvents(response(mode))) {
    JSON.parse(event.data);
    events += 1;
    if (events % 16 === 0) peak = Math.max(peak, heapUsed());
  }
  const seconds = (performance.now() - started) / 1000;
  return {
    seconds,
    events,
    peakHeapBytes: Math.max(peak, heapUsed()) - base,
    replyBytes: 0,
  };
}

/** The same reading, and the events turned into the reply's chunks. */
async function converted(mode: Mode): Promise<Run> {
  collectGarbage();
  const base = heapUsed();
  let peak = base;
  let events = 0;
  let replyBytes = 0;
  const writer: ChunkWriter = {
    write(chunk) {
      if (chunk.type === "text-delta") replyBytes += chunk.delta.length;
    },
  };
  async function* parsed() {
    for await (const event of readServerSentEvents(response(mode))) {
      const value = eventFromWire(JSON.parse(event.data));
      events += 1;
      if (events % 16 === 0) peak = Math.max(peak, heapUsed());
      yield value;
    }
  }
  const started = performance.now();
  await new EventConverter(writer, {
    session: {},
    contextPinned: true,
    reasoningEnabled: true,
    toolsEnabled: true,
    reportTaskId: () => undefined,
  }).run(parsed());
  const seconds = (performance.now() - started) / 1000;
  return {
    seconds,
    events,
    peakHeapBytes: Math.max(peak, heapUsed()) - base,
    replyBytes,
  };
}

const perSecond = (run: Run) => Math.round(run.events / run.seconds);
const megabytes = (bytes: number) => (bytes / (1024 * 1024)).toFixed(1);

for (const mode of ["cumulative", "incremental"] as const) {
  const bare = await bareParse(mode);
  const full = await converted(mode);
  if (full.replyBytes !== REPLY_BYTES) {
    throw new Error(
      `the ${mode} reply has ${full.replyBytes} bytes, not ${REPLY_BYTES}`,
    );
  }
  console.log(
    `${mode}: ${full.events} events, ${Math.round(full.replyBytes / 1024)} KB reply` +
      ` (bare parse | converter | ratio):`,
  );
  console.log(
    `  events/s:  ${perSecond(bare)} | ${perSecond(full)} | ` +
      `${(full.seconds / bare.seconds).toFixed(2)}x time (target <= 3x)`,
  );
  console.log(
    `  peak heap: ${megabytes(bare.peakHeapBytes)} MB | ${megabytes(full.peakHeapBytes)} MB | ` +
      `${(full.peakHeapBytes / Math.max(1, bare.peakHeapBytes)).toFixed(2)}x`,
  );
}
