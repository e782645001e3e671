// The kept drafts: what is read back from the store, and the bounds that drop the oldest.
import { describe, expect, it } from 'vitest';
import {
  MAX_DRAFTS,
  MAX_DRAFTS_BYTES,
  MAX_DRAFT_ATTACHMENTS,
  MAX_DRAFT_TEXT,
  boundDrafts,
  parseDrafts,
  type Draft,
} from './draft-store';

const draft = (text: string, updatedAt: number, attachments: Draft['attachments'] = []): Draft => ({
  text,
  attachments,
  updatedAt,
});

describe('reading the kept drafts', () => {
  it.each([
    ['nothing kept', null],
    ['not JSON', '{'],
    ['a list', '[]'],
    ['a string', '"x"'],
  ])('%s reads as no drafts', (_, stored) => {
    expect(parseDrafts(stored)).toEqual({});
  });

  it('leaves out each malformed draft and keeps the others', () => {
    const stored = JSON.stringify({
      'chat:a': draft('kept', 1),
      'chat:b': { text: 5, attachments: [], updatedAt: 1 },
      'chat:c': { text: 'x', attachments: [{ path: '', name: 'a' }], updatedAt: 1 },
      'chat:d': { text: 'x', attachments: [], updatedAt: 'soon' },
      'chat:e': null,
    });
    expect(parseDrafts(stored)).toEqual({ 'chat:a': draft('kept', 1) });
  });
});

describe('the bounds', () => {
  it(`keeps the ${MAX_DRAFTS} newest drafts`, () => {
    const many = Object.fromEntries(
      Array.from({ length: MAX_DRAFTS + 5 }, (_, i) => [`chat:${i}`, draft(`d${i}`, i)]),
    );
    const kept = boundDrafts(many);
    expect(Object.keys(kept)).toHaveLength(MAX_DRAFTS);
    expect(kept['chat:4']).toBeUndefined();
    expect(kept['chat:5']).toBeDefined();
    expect(kept[`chat:${MAX_DRAFTS + 4}`]).toBeDefined();
  });

  it('cuts a long text and too many attachments, and drops empty drafts', () => {
    const files = Array.from({ length: MAX_DRAFT_ATTACHMENTS + 2 }, (_, i) => ({
      path: `/f/${i}`,
      name: `${i}`,
    }));
    const kept = boundDrafts({
      'chat:long': draft('x'.repeat(MAX_DRAFT_TEXT + 10), 2, files),
      'chat:empty': draft('', 3),
    });
    expect(kept['chat:long']?.text).toHaveLength(MAX_DRAFT_TEXT);
    expect(kept['chat:long']?.attachments).toEqual(files.slice(0, MAX_DRAFT_ATTACHMENTS));
    expect(kept['chat:empty']).toBeUndefined();
  });

  it('stays under the size bound by dropping the oldest', () => {
    const big = 'y'.repeat(MAX_DRAFT_TEXT);
    const many = Object.fromEntries(
      Array.from({ length: 20 }, (_, i) => [`chat:${i}`, draft(big, i)]),
    );
    const kept = boundDrafts(many);
    expect(JSON.stringify(kept).length).toBeLessThanOrEqual(MAX_DRAFTS_BYTES);
    const ids = Object.keys(kept);
    expect(ids.length).toBeLessThan(20);
    expect(ids).toContain('chat:19');
    expect(ids).not.toContain('chat:0');
  });
});
