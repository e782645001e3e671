// Comparing two values parsed from JSON as their JSON texts would compare, without writing the
// texts (which for deeply nested input overflows the stack) and without recursion.

function kindOf(value: unknown): 'array' | 'object' | 'primitive' {
  if (Array.isArray(value)) return 'array';
  return value !== null && typeof value === 'object' ? 'object' : 'primitive';
}

/** Whether `JSON.stringify(a) === JSON.stringify(b)` would hold, for values parsed from JSON. */
export function sameJson(a: unknown, b: unknown): boolean {
  const pending: [unknown, unknown][] = [[a, b]];
  while (pending.length > 0) {
    const [left, right] = pending.pop() as [unknown, unknown];
    const kind = kindOf(left);
    if (kind !== kindOf(right)) return false;
    if (kind === 'primitive') {
      if (left !== right) return false;
      continue;
    }
    if (kind === 'array') {
      const [x, y] = [left as unknown[], right as unknown[]];
      if (x.length !== y.length) return false;
      x.forEach((item, index) => pending.push([item, y[index]]));
      continue;
    }
    const [x, y] = [left as Record<string, unknown>, right as Record<string, unknown>];
    const keys = Object.keys(x);
    const otherKeys = Object.keys(y);
    if (keys.length !== otherKeys.length) return false;
    for (const [index, key] of keys.entries()) {
      if (otherKeys[index] !== key) return false;
      pending.push([x[key], y[key]]);
    }
  }
  return true;
}
