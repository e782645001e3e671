// Reading a server-sent event stream the way every agent stream is read: lines cut at "\n" and
// trimmed, a later data line replacing an earlier one, and data still pending when the body ends
// delivered as a last event. The cost is linear in the body: a line still open is kept as its
// pieces, and only each new piece is searched for a line break. One line (so one event) may hold
// at most MAX_EVENT_SIZE characters.
import { MAX_EVENT_SIZE, TooLargeError } from './bounded-body';

export interface ServerSentEvent {
  /** "message" unless an "event:" line named another type. */
  type: string;
  data: string;
}

export const NO_SSE_BODY = 'SSE response body is undefined. Cannot read stream.';
export const EVENT_OF_THE_STREAM = "An event of the agent's stream";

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

/** Cuts decoded text into lines; a line still open is kept as its pieces, never re-read. */
export class LineSplitter {
  readonly #open: string[] = [];
  #openLength = 0;
  readonly #limit: number;

  constructor(limit = MAX_EVENT_SIZE) {
    this.#limit = limit;
  }

  /** The lines that this piece completes, in order. */
  *push(piece: string): Generator<string, void, undefined> {
    let start = 0;
    for (let end = piece.indexOf('\n'); end >= 0; end = piece.indexOf('\n', start)) {
      this.#keep(piece.slice(start, end));
      yield this.#take();
      start = end + 1;
    }
    if (start < piece.length) this.#keep(piece.slice(start));
  }

  /** The line still open when the text ended. */
  end(): string {
    return this.#take();
  }

  #keep(text: string): void {
    this.#openLength += text.length;
    if (this.#openLength > this.#limit) throw new TooLargeError(EVENT_OF_THE_STREAM, this.#limit);
    if (text !== '') this.#open.push(text);
  }

  #take(): string {
    const line = this.#open.length === 1 ? (this.#open[0] ?? '') : this.#open.join('');
    this.#open.length = 0;
    this.#openLength = 0;
    return line;
  }
}

/**
 * The events of a response body, in order. Stopping early (a `return` on the iterator) or a line
 * over the limit cancels the body, so the agent's connection is closed.
 */
export async function* readServerSentEvents(
  response: Response,
  limit = MAX_EVENT_SIZE,
): AsyncGenerator<ServerSentEvent, void, undefined> {
  if (!response.body) throw new Error(NO_SSE_BODY);
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  const parser = new ServerSentEventParser();
  const lines = new LineSplitter(limit);
  let finished = false;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      for (const line of lines.push(value)) {
        const event = parser.line(line);
        if (event) yield event;
      }
    }
    finished = true;
    const pending = parser.line(lines.end()) ?? parser.end();
    if (pending) yield pending;
  } finally {
    if (!finished) await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
