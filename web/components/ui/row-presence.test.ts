// The sidebar groups' rows: a staggered entrance for rows that appear, a fade out in place for rows that go.
import { describe, expect, it } from 'vitest';
import { NO_ROWS, advancePresence, presentRows } from './row-presence';

const rows = (...keys: string[]) => keys.map((key) => ({ key, node: key }));
const drawn = (keys: string[], before = NO_ROWS) => {
  const presence = advancePresence(before, rows(...keys));
  return { presence, shown: presentRows(presence, rows(...keys)) };
};

describe('row presence', () => {
  it('lets rows that appear fade in 50 ms after one another, and keeps the entrance of rows already there', () => {
    const first = drawn(['a', 'b', 'c']);
    expect(first.shown.map((row) => row.animation)).toEqual([
      'orlune-row-in 200ms 0ms both',
      'orlune-row-in 200ms 50ms both',
      'orlune-row-in 200ms 100ms both',
    ]);
    const later = drawn(['new', 'a', 'b', 'c'], first.presence);
    expect(later.shown.map((row) => row.animation)).toEqual([
      'orlune-row-in 200ms 0ms both',
      ...first.shown.map((row) => row.animation),
    ]);
  });

  it('keeps a row that went away in its place while it fades out in 100 ms', () => {
    const { presence } = drawn(['a', 'b', 'c']);
    const after = drawn(['a', 'c'], presence);
    expect(after.shown.map((row) => [row.key, row.leaving])).toEqual([
      ['a', false],
      ['b', true],
      ['c', false],
    ]);
    expect(after.shown[1]?.animation).toBe('orlune-row-out 100ms both');
    // Back again before it was gone: it comes in anew, not as a leaving copy.
    const back = drawn(['a', 'b', 'c'], after.presence);
    expect(back.shown.map((row) => [row.key, row.leaving])).toEqual([
      ['a', false],
      ['b', false],
      ['c', false],
    ]);
  });
});
