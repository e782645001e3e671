import { describe, expect, it } from 'vitest';
import { MemoryStorage } from '../auth/testing/fake-identity';
import {
  encodePendingOutbound,
  parsePendingOutbound,
  pendingOutboundKey,
  storePendingOutbound,
  takePendingOutbound,
} from './pending-outbound';

const picture = { localPath: '/home/u/p.png', name: 'p.png', kind: 'image' as const };

describe('the pending outbound message', () => {
  it.each([
    ['text alone', { text: 'Hello there' }, 'Hello there'],
    ['text that looks like JSON', { text: '{"a":1}' }, '{"a":1}'],
    [
      'text with attachments',
      { text: 'See this', attachments: [picture] },
      JSON.stringify({ text: 'See this', attachments: [picture] }),
    ],
    [
      'attachments alone',
      { text: '', attachments: [picture] },
      JSON.stringify({ text: '\u200B', attachments: [picture] }),
    ],
  ])('stores %s', (_case, message, stored) => {
    expect(encodePendingOutbound(message)).toBe(stored);
  });

  it.each([
    ['plain text', 'Hello', { text: 'Hello' }],
    ['text that looks like JSON without a text member', '{"a":1}', { text: '{"a":1}' }],
    ['a JSON number', '42', { text: '42' }],
    ['JSON with a text member', '{"text":"Hi"}', { text: 'Hi' }],
    [
      'JSON with attachments, dropping malformed ones',
      JSON.stringify({ text: '\u200B', attachments: [picture, { name: 1 }, null] }),
      { text: '\u200B', attachments: [picture] },
    ],
  ])('reads %s', (_case, value, message) => {
    expect(parsePendingOutbound(value)).toEqual(message);
  });

  it('is taken once and survives a failing storage', () => {
    const storage = new MemoryStorage();
    storePendingOutbound(storage, 'c1', { text: 'first', attachments: [picture] });
    expect(storage.getItem(pendingOutboundKey('c1'))).not.toBeNull();
    expect(takePendingOutbound(storage, 'c1')).toEqual({ text: 'first', attachments: [picture] });
    expect(takePendingOutbound(storage, 'c1')).toBeUndefined();
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('denied');
      },
      removeItem: () => undefined,
    };
    expect(() => storePendingOutbound(broken, 'c', { text: 'x' })).not.toThrow();
    expect(takePendingOutbound(broken, 'c')).toBeUndefined();
  });
});
