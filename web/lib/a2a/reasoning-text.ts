// The reasoning text of a reply as it grows, and how a new piece of thinking text joins it. The
// text so far is kept as its pieces: a stream of many small fragments must not make each new one
// copy or re-read all the text before it.

/** What a new piece of thinking text does to the reasoning so far. */
export type ReasoningMerge =
  /** The reasoning goes on: `delta` follows the text so far (it may be empty). */
  | { kind: 'extend'; delta: string }
  /** A new thought: the reasoning becomes `text`, in a new block. */
  | { kind: 'restart'; text: string };

/** The reasoning so far, as the merge rule reads it. */
export interface ReasoningSoFar {
  readonly length: number;
  /** Whether the text so far begins with `text` (reads at most `text.length` characters). */
  beginsWith(text: string): boolean;
  /** Whether `text` begins with the text so far (reads at most the text so far). */
  beginsOf(text: string): boolean;
  endsWithSpace(): boolean;
}

const SPACE = /\s/;

/** Collapses every run of line breaks (each with an optional carriage return) to one "\n". */
export function normaliseBreaks(text: string): string {
  return text.replace(/(?:\r?\n)+/g, '\n');
}

/**
 * How a normalised, non-empty thinking text joins the reasoning so far: a text that continues it
 * (or that it continues) replaces it; one character, or a short piece at a space, is a fragment
 * that follows it; anything else is a new thought.
 */
export function mergeReasoningStep(previous: ReasoningSoFar, text: string): ReasoningMerge {
  if (previous.length === 0) return { kind: 'extend', delta: text };
  if (text.length >= previous.length && previous.beginsOf(text)) {
    return { kind: 'extend', delta: text.slice(previous.length) };
  }
  if (previous.beginsWith(text)) return { kind: 'restart', text };
  if (text.length === 1) return { kind: 'extend', delta: text };
  if (text.length <= 64 && (SPACE.test(text.charAt(0)) || previous.endsWithSpace())) {
    return { kind: 'extend', delta: text };
  }
  return { kind: 'restart', text };
}

/** The reasoning text of one reply: its pieces, and the whole built up without being read. */
export class GrowingText implements ReasoningSoFar {
  #pieces: string[] = [];
  #length = 0;
  #value = '';

  get length(): number {
    return this.#length;
  }

  /** The whole text (joined by the engine only when someone reads its characters). */
  get value(): string {
    return this.#value;
  }

  append(delta: string): void {
    if (delta === '') return;
    this.#pieces.push(delta);
    this.#length += delta.length;
    this.#value += delta;
  }

  reset(text: string): void {
    this.#pieces = [];
    this.#length = 0;
    this.#value = '';
    this.append(text);
  }

  beginsWith(text: string): boolean {
    if (text.length > this.#length) return false;
    let offset = 0;
    for (const piece of this.#pieces) {
      if (offset >= text.length) return true;
      const size = Math.min(piece.length, text.length - offset);
      if (!text.startsWith(size === piece.length ? piece : piece.slice(0, size), offset)) {
        return false;
      }
      offset += size;
    }
    return true;
  }

  beginsOf(text: string): boolean {
    if (text.length < this.#length) return false;
    let offset = 0;
    for (const piece of this.#pieces) {
      if (!text.startsWith(piece, offset)) return false;
      offset += piece.length;
    }
    return true;
  }

  endsWithSpace(): boolean {
    const last = this.#pieces.at(-1);
    return last !== undefined && SPACE.test(last.charAt(last.length - 1));
  }
}

/** A plain text seen as the reasoning so far. */
function textSoFar(text: string): ReasoningSoFar {
  return {
    length: text.length,
    beginsWith: (other) => text.startsWith(other),
    beginsOf: (other) => other.startsWith(text),
    endsWithSpace: () => SPACE.test(text.charAt(text.length - 1)),
  };
}

/** The reasoning text after a new piece of thinking text arrives. */
export function mergeReasoning(previous: string, incoming: string): string {
  const text = normaliseBreaks(incoming);
  if (text === '') return previous;
  const merge = mergeReasoningStep(textSoFar(previous), text);
  return merge.kind === 'extend' ? previous + merge.delta : merge.text;
}
