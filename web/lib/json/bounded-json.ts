// Copies and texts of JSON that came from outside. A value parsed from an agent's stream can be
// nested far deeper than any recursive walker (JSON.stringify, structuredClone, a renderer) can
// follow before the stack runs out, and can be big enough to freeze the page when drawn whole.
// Nothing here recurses, so no depth of input can overflow it.

/** What stands in for an array or object below the depth kept, or past the size kept. */
export const ELIDED_ARRAY = '[…]';
export const ELIDED_OBJECT = '{…}';
export const ELISION = '…';

export interface JsonBounds {
  /** Levels of arrays and objects kept; the value itself is level 0. */
  maxDepth: number;
  /** Values (of any kind) copied before the rest is elided. */
  maxNodes?: number | undefined;
}

interface Slot {
  value: unknown;
  depth: number;
  put: (copy: unknown) => void;
}

/** A primitive as JSON keeps it; undefined where JSON has no value (functions, symbols). */
function primitiveCopy(value: unknown): unknown {
  switch (typeof value) {
    case 'string':
    case 'boolean':
      return value;
    case 'number':
      return Number.isFinite(value) ? value : null;
    case 'bigint':
      return String(value);
    default:
      return value === null ? null : undefined;
  }
}

/**
 * A plain copy of `value` with arrays and objects deeper than `maxDepth` replaced by an elision
 * marker, and everything past `maxNodes` values left out behind one. Safe to hand to any walker.
 */
export function boundedJson(
  value: unknown,
  { maxDepth, maxNodes = Infinity }: JsonBounds,
): unknown {
  let result: unknown;
  let budget = maxNodes;
  const pending: Slot[] = [{ value, depth: 0, put: (copy) => (result = copy) }];
  while (pending.length > 0) {
    const { value: current, depth, put } = pending.pop() as Slot;
    if (current === null || typeof current !== 'object') {
      put(primitiveCopy(current));
      continue;
    }
    const isArray = Array.isArray(current);
    if (depth >= maxDepth || budget <= 0) {
      put(isArray ? ELIDED_ARRAY : ELIDED_OBJECT);
      continue;
    }
    const members: [string | number, unknown][] = isArray
      ? (current as unknown[]).map((item, index) => [index, item])
      : Object.entries(current)
          // An object keeps no member that JSON has no value for.
          .filter(([, item]) => primitiveCopy(item) !== undefined || typeof item === 'object');
    const entries = members.slice(0, budget);
    budget -= entries.length;
    const copy = (isArray ? [] : {}) as Record<string | number, unknown>;
    // Keys are placed first, so the copy keeps the original order whatever fills them later.
    for (const [key] of entries) copy[key] = null;
    if (entries.length < members.length) {
      if (isArray) (copy as unknown as unknown[]).push(ELISION);
      else copy[ELISION] = `${members.length - entries.length} more`;
    }
    put(copy);
    for (let index = entries.length - 1; index >= 0; index -= 1) {
      const [key, item] = entries[index] as [string | number, unknown];
      pending.push({
        value: item,
        depth: depth + 1,
        put: (filled) => (copy[key] = filled === undefined ? null : filled),
      });
    }
  }
  return result;
}

export interface JsonTextBounds extends JsonBounds {
  /** Characters of text kept; a longer text is cut and ends with an elision marker. */
  maxChars: number;
  indent?: number | undefined;
}

/** The value as JSON text within the bounds given. Never throws. */
export function jsonText(value: unknown, { maxChars, indent, ...bounds }: JsonTextBounds): string {
  let text: string | undefined;
  try {
    text = JSON.stringify(boundedJson(value, bounds), null, indent);
  } catch {
    return ELISION;
  }
  if (text === undefined) return '';
  return text.length > maxChars ? `${text.slice(0, maxChars)}\n${ELISION}` : text;
}
