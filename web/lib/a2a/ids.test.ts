import { describe, expect, it } from 'vitest';
import { freshId } from './ids';

describe('fresh ids', () => {
  it('are 21 letters and digits, and do not repeat', () => {
    const ids = Array.from({ length: 2000 }, freshId);
    expect(ids.every((id) => /^[0-9A-Za-z]{21}$/.test(id))).toBe(true);
    expect(new Set(ids).size).toBe(ids.length);
    // Every character of the alphabet turns up.
    expect(new Set(ids.join('')).size).toBe(62);
  });
});
