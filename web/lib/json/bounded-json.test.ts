import { describe, expect, it } from 'vitest';
import { ELIDED_ARRAY, ELIDED_OBJECT, ELISION, boundedJson, jsonText, sameJson } from './index';

/** `{"a":{"a":…{"a":1}}}` nested `depth` objects deep, parsed as an agent's stream would be. */
function nested(depth: number, key = 'a'): unknown {
  return JSON.parse(`{"${key}":`.repeat(depth) + '1' + '}'.repeat(depth));
}

const DEEP = 100_000;

describe('boundedJson', () => {
  it('keeps a value within the bounds as it was, in its key order', () => {
    const value = { z: 1, a: [true, null, 'x', { b: 2 }], m: { n: [] } };
    const copy = boundedJson(value, { maxDepth: 8 });
    expect(copy).toEqual(value);
    expect(JSON.stringify(copy)).toBe(JSON.stringify(value));
    expect(copy).not.toBe(value);
  });

  it('replaces levels below the depth kept by a marker', () => {
    expect(boundedJson({ a: { b: [1, { c: 2 }] }, d: [[1]] }, { maxDepth: 2 })).toEqual({
      a: { b: ELIDED_ARRAY },
      d: [ELIDED_ARRAY],
    });
  });

  it('cuts what lies past the number of values kept, saying how much is left out', () => {
    expect(boundedJson({ list: [1, 2, 3, 4, 5] }, { maxDepth: 4, maxNodes: 3 })).toEqual({
      list: [1, 2, ELISION],
    });
    expect(boundedJson({ a: 1, b: 2, c: 3 }, { maxDepth: 4, maxNodes: 2 })).toEqual({
      a: 1,
      b: 2,
      [ELISION]: '1 more',
    });
  });

  it('turns what JSON has no text for into what JSON.stringify writes', () => {
    const odd = { f: () => 1, n: Number.NaN, big: 10n, list: [undefined, Symbol('s')] };
    expect(boundedJson(odd, { maxDepth: 4 })).toEqual({ n: null, big: '10', list: [null, null] });
  });

  it('copies a value nested far deeper than the stack allows', () => {
    const copy = boundedJson(nested(DEEP), { maxDepth: 3 });
    expect(copy).toEqual({ a: { a: { a: ELIDED_OBJECT } } });
  });
});

describe('jsonText', () => {
  it.each([
    ['a plain value', { a: [1] }, 2, '{\n  "a": [\n    1\n  ]\n}'],
    ['a value nested 100 000 deep', nested(DEEP), undefined, '{"a":{"a":"{…}"}}'],
    ['a long value', { text: 'x'.repeat(50) }, undefined, `{"text":"${'x'.repeat(13)}\n${ELISION}`],
    ['nothing', undefined, undefined, ''],
  ])('writes %s within its bounds', (_, value, indent, text) => {
    expect(jsonText(value, { maxDepth: 2, maxChars: 22, indent })).toBe(text);
  });
});

describe('sameJson', () => {
  it.each([
    [{ a: [1, 'x', null] }, { a: [1, 'x', null] }, true],
    [{ a: 1, b: 2 }, { b: 2, a: 1 }, false],
    [{ a: [1] }, { a: [1, 2] }, false],
    [{ a: {} }, { a: [] }, false],
    [{ a: '1' }, { a: 1 }, false],
    [nested(DEEP), nested(DEEP), true],
    [nested(DEEP), nested(DEEP, 'b'), false],
  ])('compares as the JSON texts would (%#)', (a, b, same) => {
    expect(sameJson(a, b)).toBe(same);
  });
});
