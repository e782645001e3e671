// The reasoning steps of a reply: thoughts and data (tool) steps in arrival order. A new thought
// updates the step of the longest earlier thought that it begins with, and a data step the step of
// the same id. Both are found through indexes, never by walking the list, so a reply of thousands
// of steps costs each event only the text it carries.
import type { ReasoningMerge } from './reasoning-text';
import type { JsonObject } from './parts';

export type ReasoningStep = JsonObject & { kind: unknown };

/** Two hashes of a text's prefix, extended one character at a time. */
interface PrefixHash {
  length: number;
  first: number;
  second: number;
}

const EMPTY_HASH: PrefixHash = { length: 0, first: 0, second: 0x811c9dc5 };

interface ThoughtEntry {
  index: number;
  length: number;
  second: number;
}

export class ReasoningSteps {
  readonly #steps: ReasoningStep[] = [];
  /** Thought steps by the first hash of their text. */
  readonly #thoughts = new Map<number, ThoughtEntry[]>();
  /** The hash of each thought step's text, by step index. */
  readonly #thoughtHashes = new Map<number, PrefixHash>();
  /** The step that holds the reasoning text so far, and that text's hash. */
  #current: { index: number; hash: PrefixHash } | undefined;
  /** Data steps by id. */
  readonly #dataById = new Map<unknown, number>();

  /** Records the reasoning text after a merge; `text` is the whole reasoning text now. */
  recordThought(merge: ReasoningMerge, text: string): void {
    const current = merge.kind === 'extend' ? this.#current : undefined;
    const added = merge.kind === 'extend' ? merge.delta : merge.text;
    let best = current?.index;
    let hash = current?.hash ?? EMPTY_HASH;
    let { length, first, second } = hash;
    for (let at = 0; at < added.length; at++) {
      const code = added.charCodeAt(at);
      first = (Math.imul(first, 31) + code) | 0;
      second = Math.imul(second ^ code, 0x01000193);
      length++;
      const found = this.#thoughts
        .get(first)
        ?.find((entry) => entry.length === length && entry.second === second);
      if (found) best = found.index;
    }
    hash = { length, first, second };
    if (best === undefined) {
      best = this.#steps.length;
      this.#steps.push({ kind: 'text', text });
    } else {
      this.#forgetThought(best);
      this.#steps[best] = { kind: 'text', text };
    }
    const entries = this.#thoughts.get(hash.first) ?? [];
    entries.push({ index: best, length: hash.length, second: hash.second });
    this.#thoughts.set(hash.first, entries);
    this.#thoughtHashes.set(best, hash);
    this.#current = { index: best, hash };
  }

  /** Records a data step: the object's fields over the defaults, merged into one of the same id. */
  recordData(data: JsonObject): void {
    const step: ReasoningStep = {
      kind: 'data',
      ...(typeof data.id === 'string' ? { id: data.id } : {}),
      ...(typeof data.name === 'string' ? { name: data.name } : {}),
      ...data,
      isUpdated: true,
    };
    const index = step.id !== undefined ? this.#dataById.get(step.id) : undefined;
    const existing = index !== undefined ? this.#steps[index] : undefined;
    if (index !== undefined && existing) {
      const merged = { ...existing, ...step, isUpdated: true };
      this.#steps[index] = merged;
      // A step that now calls itself a text step is no longer found by its id.
      if (merged.kind === 'text') this.#dataById.delete(step.id);
      return;
    }
    if (step.id !== undefined && step.kind !== 'text')
      this.#dataById.set(step.id, this.#steps.length);
    this.#steps.push(step);
  }

  /** A copy of every step, in order. */
  list(): ReasoningStep[] {
    return this.#steps.map((step) => ({ ...step }));
  }

  #forgetThought(index: number): void {
    const hash = this.#thoughtHashes.get(index);
    if (!hash) return;
    const entries = this.#thoughts.get(hash.first) ?? [];
    const kept = entries.filter((entry) => entry.index !== index);
    if (kept.length > 0) this.#thoughts.set(hash.first, kept);
    else this.#thoughts.delete(hash.first);
  }
}
