// Query strings of the console API: a list repeats its key once per element, and a nested
// object's fields are written as the parameter name with the field name in square brackets.

function scalar(value: unknown): string {
  if (value instanceof Date) {
    return value.toISOString();
  }
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

function append(pairs: string[], name: string, value: unknown): void {
  if (value === undefined || value === null) {
    return;
  }
  if (Array.isArray(value)) {
    for (const item of value) {
      if (item !== undefined && item !== null) {
        pairs.push(`${name}=${encodeURIComponent(scalar(item))}`);
      }
    }
    return;
  }
  if (typeof value === 'object' && !(value instanceof Date)) {
    for (const [field, inner] of Object.entries(value)) {
      append(pairs, `${name}[${encodeURIComponent(field)}]`, inner);
    }
    return;
  }
  pairs.push(`${name}=${encodeURIComponent(scalar(value))}`);
}

export function serializeQuery(params: Record<string, unknown> | undefined | null): string {
  const pairs: string[] = [];
  for (const [name, value] of Object.entries(params ?? {})) {
    append(pairs, encodeURIComponent(name), value);
  }
  return pairs.join('&');
}
