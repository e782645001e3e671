// @vitest-environment jsdom
// The chat screen's own rules: the mode by the query, the attachments' kinds and sent form, the
// failure recorded on the last answer, and a resumed reply added to the answer it continues.
import type { UIMessage } from 'ai';
import { describe, expect, it } from 'vitest';
import { withRequestError, withResumedReply } from './reply-messages';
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

  it('is removed from an earlier answer when the next request succeeds', () => {
    const failed = withRequestError(messages, 'The model is still loading.');
    const answered: UIMessage[] = [
      ...failed,
      { id: 'a2', role: 'assistant', parts: [{ type: 'text', text: 'Готово' }] },
    ];
    const cleared = withRequestError(answered, undefined);
    expect(cleared.map((message) => message.metadata)).toEqual([
      undefined,
      { orlune: { keep: 1 } },
      undefined,
      undefined,
    ]);
    expect(cleared[3]).toBe(answered[3]);
  });

  it('leaves the messages as they are when there is nothing to change', () => {
    expect(withRequestError(messages, undefined)).toBe(messages);
    const onlyUser = messages.slice(0, 1);
    expect(withRequestError(onlyUser, 'Task failed')).toBe(onlyUser);
  });
});

describe('a resumed reply', () => {
  const question: UIMessage = { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Изучи' }] };
  const loaded: UIMessage = {
    id: 'a1',
    role: 'assistant',
    parts: [{ type: 'reasoning', text: 'Researching.', state: 'done' }],
    metadata: {
      a2a: { contextId: 'c1', reasoningSteps: [{ type: 'text', text: 'old' }] },
      orlune: { keep: 1 },
    },
  };
  const resumed: UIMessage = {
    id: 'generated',
    role: 'assistant',
    parts: [
      { type: 'reasoning', text: 'Step 2.', state: 'done' },
      { type: 'text', text: '## Notes', state: 'streaming' },
    ],
    metadata: { a2a: { reasoningSteps: [{ type: 'text', text: 'new' }] } },
  };
  const known = new Set(['u1', 'a1']);

  it('is added to the agent message it continues, which keeps its id', () => {
    expect(withResumedReply([question, loaded, resumed], known)).toEqual([
      question,
      {
        id: 'a1',
        role: 'assistant',
        parts: [...loaded.parts, ...resumed.parts],
        metadata: {
          a2a: { contextId: 'c1', reasoningSteps: [{ type: 'text', text: 'new' }] },
          orlune: { keep: 1 },
        },
      },
    ]);
  });

  it('shows the thinking once when the resumed stream replays what was read before', () => {
    const replaying: UIMessage = {
      ...resumed,
      parts: [
        { type: 'reasoning', text: 'Researching. Step 2.', state: 'streaming' },
        { type: 'text', text: '## Notes', state: 'streaming' },
      ],
    };
    const [, merged] = withResumedReply([question, loaded, replaying], known);
    expect(merged?.parts).toEqual(replaying.parts);
  });

  it.each([
    ['no resumption runs', [question, loaded, resumed], undefined],
    ['nothing has arrived yet', [question, loaded], known],
    ['the history ends with the question', [question, resumed], new Set(['u1'])],
    [
      'the last message was there before',
      [question, loaded, resumed],
      new Set(['u1', 'a1', 'generated']),
    ],
  ] as const)('stays as it is when %s', (_case, messages, ids) => {
    const given = [...messages];
    expect(withResumedReply(given, ids)).toBe(given);
  });
});
