import { jsonText } from '@/lib/json';

// An agent's error `data` or answer id goes into the error's text. It may be nested past what
// JSON.stringify can follow, or big enough to flood the chat, so it is written within bounds.
export const MAX_ERROR_DATA_DEPTH = 16;
export const MAX_ERROR_DATA_CHARS = 2000;

/** A value of the agent's as JSON text for an error message; never throws. */
export function errorDataText(value: unknown): string {
  return jsonText(value, { maxDepth: MAX_ERROR_DATA_DEPTH, maxChars: MAX_ERROR_DATA_CHARS });
}
