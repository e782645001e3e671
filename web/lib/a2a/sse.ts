// Reading a server-sent event stream the way every agent stream is read: lines cut at "\n" and
// trimmed, a later data line replacing an earlier one, and data still pending when the body ends
// delivered as a last event.

export interface ServerSentEvent {
  /** "message" unless an "event:" line named another type. */
  type: string;
  data: string;
}

export const NO_SSE_BODY = 'SSE response body is undefined. Cannot read stream.';

/** Reads the events of one line at a time; answers an event when the line dispatches one. */
export class ServerSentEventParser {
  #type = 'message';
  #data = '';

  line(raw: string): ServerSentEvent | undefined {
    const line = raw.trim();
    if (line === '') {
      if (this.#data === '') return undefined;
      const event = { type: this.#type, data: this.#data };
      this.#type = 'message';
      this.#data = '';
      return event;
    }
    if (line.startsWith('event:')) this.#type = line.slice('event:'.length).trim();
    else if (line.startsWith('data:')) this.#data = line.slice('data:'.length).trim();
    return undefined;
  }

  /** The event still pending when the body ended, if it has data. */
  end(): ServerSentEvent | undefined {
    return this.line('');
  }
}

/**
 * The events of a response body, in order. Stopping early (a `return` on the iterator) cancels the
 * body, so the agent's connection is closed.
 */
export async function* readServerSentEvents(
  response: Response,
): AsyncGenerator<ServerSentEvent, void, undefined> {
  if (!response.body) throw new Error(NO_SSE_BODY);
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  const parser = new ServerSentEventParser();
  let buffer = '';
  let finished = false;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      // Only the new text can hold a line break: a long event is not searched again and again.
      let searchFrom = buffer.length;
      buffer += value;
      let start = 0;
      for (;;) {
        const end = buffer.indexOf('\n', searchFrom);
        if (end < 0) break;
        const event = parser.line(buffer.slice(start, end));
        start = end + 1;
        searchFrom = start;
        if (event) yield event;
      }
      buffer = buffer.slice(start);
    }
    finished = true;
    const lastLine = parser.line(buffer);
    const pending = lastLine ?? parser.end();
    if (pending) yield pending;
  } finally {
    if (!finished) await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
