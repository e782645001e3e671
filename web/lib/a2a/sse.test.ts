import { describe, expect, it } from 'vitest';
import { NO_SSE_BODY, readServerSentEvents, type ServerSentEvent } from './sse';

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

async function read(response: Response): Promise<ServerSentEvent[]> {
  const events: ServerSentEvent[] = [];
  for await (const event of readServerSentEvents(response)) events.push(event);
  return events;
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
});
