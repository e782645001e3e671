// @vitest-environment jsdom
// The chat screen's own rules: the mode by the query, the attachments' kinds and sent form, and the
// failure recorded on the last answer.
import type { UIMessage } from 'ai';
import { describe, expect, it } from 'vitest';
import { withRequestError } from './chat-conversation';
import { attachmentKind, fileNameOf, sentAttachments } from './chat-input';
import { screenMode } from './chat-screen';

describe('screen mode by query', () => {
  it.each([
    ['', { kind: 'empty' }],
    ['chatId=c1', { kind: 'empty' }],
    ['agentId=%20%20', { kind: 'empty' }],
    ['agentId=a1', { kind: 'agent', agentId: 'a1' }],
    ['agentId=a1&chatId=', { kind: 'chat', agentId: 'a1', chatId: '' }],
    ['agentId=a1&chatId=%20', { kind: 'chat', agentId: 'a1', chatId: '' }],
    ['agentId=a%2F1&chatId=c%207', { kind: 'chat', agentId: 'a/1', chatId: 'c 7' }],
  ])('?%s', (query, mode) => {
    expect(screenMode(new URLSearchParams(query))).toEqual(mode);
  });
});

describe('attachments', () => {
  it.each([
    ['photo.JPG', 'image'],
    ['scan.heic', 'image'],
    ['pic.avif', 'image'],
    ['notes.txt', 'file'],
    ['image.png.zip', 'file'],
    ['noext', 'file'],
  ])('%s is a %s', (name, kind) => {
    expect(attachmentKind(name)).toBe(kind);
  });

  it.each([
    ['/home/me/a.txt', 'a.txt'],
    ['C:\\Users\\me\\b.pdf', 'b.pdf'],
    ['plain', 'plain'],
  ])('the name of %s is %s', (path, name) => {
    expect(fileNameOf(path)).toBe(name);
  });

  it('sends only attachments with a source path, as path, name and kind', () => {
    expect(
      sentAttachments([
        { id: '1', name: 'a.png', kind: 'image', previewUrl: 'blob:x', sourcePath: '/tmp/a.png' },
        { id: '2', name: 'b.txt', kind: 'file', previewUrl: undefined, sourcePath: '' },
      ]),
    ).toEqual([{ localPath: '/tmp/a.png', name: 'a.png', kind: 'image' }]);
  });
});

describe('the failure on the last answer', () => {
  const messages: UIMessage[] = [
    { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Привет' }] },
    { id: 'a1', role: 'assistant', parts: [], metadata: { orlune: { keep: 1 } } },
    { id: 'u2', role: 'user', parts: [{ type: 'text', text: 'Ещё' }] },
  ];

  it('is recorded on the last answer and removed by the next success', () => {
    const failed = withRequestError(messages, 'Task failed');
    expect(failed[1]?.metadata).toEqual({ orlune: { keep: 1, requestError: 'Task failed' } });
    expect(failed[0]).toBe(messages[0]);
    expect(failed[2]).toBe(messages[2]);
    const cleared = withRequestError(failed, undefined);
    expect(cleared[1]?.metadata).toEqual({ orlune: { keep: 1 } });
  });

  it('leaves the messages as they are when there is nothing to change', () => {
    expect(withRequestError(messages, undefined)).toBe(messages);
    const onlyUser = messages.slice(0, 1);
    expect(withRequestError(onlyUser, 'Task failed')).toBe(onlyUser);
  });
});
