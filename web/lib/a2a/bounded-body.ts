// Bodies of an agent's answers read piece by piece up to a limit: an agent is a third party, and a
// body of any size must neither fill the page's memory nor hold its only thread.

/** The most one event of an agent's stream (or one plain answer) may hold, in characters. */
export const MAX_EVENT_SIZE = 16 * 1024 * 1024;
/** The most an agent's card may hold, in characters. */
export const MAX_CARD_SIZE = 1024 * 1024;

/** "16 MiB", "64 KiB", "100 characters": a limit as the user reads it. */
export function sizeText(characters: number): string {
  if (characters % (1024 * 1024) === 0) return `${characters / (1024 * 1024)} MiB`;
  if (characters % 1024 === 0) return `${characters / 1024} KiB`;
  return `${characters} characters`;
}

export class TooLargeError extends Error {
  constructor(what: string, limit: number) {
    super(
      `${what} is larger than ${sizeText(limit)}, the most it may hold; it was not read further.`,
    );
    this.name = 'TooLargeError';
  }
}

/**
 * The whole body as text, read piece by piece; past `limit` characters the body is cancelled (the
 * agent's connection closed) and a TooLargeError naming `what` and the limit is thrown.
 */
export async function readBoundedText(
  response: Response,
  limit: number,
  what: string,
): Promise<string> {
  if (!response.body) return '';
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  const pieces: string[] = [];
  let length = 0;
  let finished = false;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      length += value.length;
      if (length > limit) throw new TooLargeError(what, limit);
      pieces.push(value);
    }
    finished = true;
    return pieces.join('');
  } finally {
    if (!finished) await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
