import { describe, expect, it } from 'vitest';
import { MAX_EVENT_SIZE } from './bounded-body';
import { NO_SSE_BODY, readServerSentEvents, type ServerSentEvent } from './sse';
import { measureStringWork } from './testing/string-work';

/** A body delivered in the given pieces, as a network would cut it. */
function body(pieces: (string | Uint8Array)[]): Response {
  const encoder = new TextEncoder();
  const stream = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const piece of pieces) {
        controller.enqueue(typeof piece === 'string' ? encoder.encode(piece) : piece);
      }
      controller.close();
    },
  });
  return new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } });
}

async function read(response: Response, limit?: number): Promise<ServerSentEvent[]> {
  const events: ServerSentEvent[] = [];
  for await (const event of readServerSentEvents(response, limit)) events.push(event);
  return events;
}

/** An endless body of text without a line break; counts the pieces it was asked for. */
function endless(piece: string) {
  const bytes = new TextEncoder().encode(piece);
  const seen = { pulls: 0, cancelled: false };
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      seen.pulls++;
      controller.enqueue(bytes);
    },
    cancel() {
      seen.cancelled = true;
    },
  });
  return { response: new Response(stream), seen };
}

const message = (data: string) => ({ type: 'message', data });

describe('reading server-sent events', () => {
  const euro = new TextEncoder().encode('data: €\n\n');
  it.each<[string, (string | Uint8Array)[], ServerSentEvent[]]>([
    ['one event per blank line', ['data: a\n\ndata: b\n\n'], [message('a'), message('b')]],
    ['a later data line replaces the earlier one', ['data: a\ndata: b\n\n'], [message('b')]],
    [
      'a last event without a blank line after it',
      ['data: a\n\ndata: b\n'],
      [message('a'), message('b')],
    ],
    ['a last event without any line break', ['data: a\n\ndata: b'], [message('a'), message('b')]],
    [
      'lines cut across pieces',
      ['da', 'ta: a', 'b\n', '\nda', 'ta: c\n\n'],
      [message('ab'), message('c')],
    ],
    ['a character cut across pieces', [euro.slice(0, 7), euro.slice(7)], [message('€')]],
    ['carriage returns and padding are trimmed', ['  data:  a  \r\n\r\n'], [message('a')]],
    [
      'comments, ids and retries are ignored',
      [': hi\nid: 3\nretry: 5\ndata: a\n\n'],
      [message('a')],
    ],
    [
      'an event type applies to its event only',
      ['event: error\ndata: x\n\ndata: y\n\n'],
      [{ type: 'error', data: 'x' }, message('y')],
    ],
    [
      'a blank line without data keeps the type',
      ['event: error\n\ndata: x\n\n'],
      [{ type: 'error', data: 'x' }],
    ],
    ['an empty body', [], []],
    ['data that stays empty', ['data:\n\n\n'], []],
  ])('%s', async (_name, pieces, expected) => {
    expect(await read(body(pieces))).toEqual(expected);
  });

  it('fails for a response without a body', async () => {
    await expect(read(new Response(null))).rejects.toThrow(NO_SSE_BODY);
  });

  it('cancels the body when the reader stops early', async () => {
    let cancelled = false;
    const stream = new ReadableStream<Uint8Array>({
      pull(controller) {
        controller.enqueue(new TextEncoder().encode('data: more\n\n'));
      },
      cancel() {
        cancelled = true;
      },
    });
    for await (const event of readServerSentEvents(new Response(stream))) {
      expect(event.data).toBe('more');
      break;
    }
    expect(cancelled).toBe(true);
  });

  it('reads one long event in many pieces without going over the earlier text again', async () => {
    const line = `data: ${'x'.repeat(4 * 1024 * 1024)}`;
    const pieces: string[] = [];
    for (let at = 0; at < line.length; at += 4096) pieces.push(line.slice(at, at + 4096));
    pieces.push('\n\n');
    let events: ServerSentEvent[] = [];
    const work = await measureStringWork(async () => {
      events = await read(body(pieces));
    });
    expect(events).toHaveLength(1);
    expect(events[0]?.data.length).toBe(4 * 1024 * 1024);
    // Each character is looked at a handful of times: once in its piece, then in its line.
    expect(work.characters).toBeLessThan(8 * line.length);
  });

  it('delivers an event of exactly the limit and refuses a longer one, closing the body', async () => {
    const limit = 64;
    const fits = `data:${'a'.repeat(limit - 'data:'.length)}`;
    expect(await read(body([`${fits}\n\n`]), limit)).toEqual([message('a'.repeat(59))]);
    const tooLong = endless('b'.repeat(10));
    await expect(read(tooLong.response, limit)).rejects.toThrow(
      "An event of the agent's stream is larger than 64 characters, the most it may hold; it was not read further.",
    );
    expect(tooLong.seen.cancelled).toBe(true);
    expect(tooLong.seen.pulls).toBeLessThanOrEqual(limit / 10 + 2);
  });

  it('ends an endless line at the size of one event by default', async () => {
    const { response, seen } = endless('c'.repeat(1024 * 1024));
    await expect(read(response)).rejects.toThrow(
      "An event of the agent's stream is larger than 16 MiB, the most it may hold",
    );
    expect(seen.cancelled).toBe(true);
    expect(seen.pulls).toBeLessThanOrEqual(MAX_EVENT_SIZE / (1024 * 1024) + 2);
  });
});
