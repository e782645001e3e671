import { describe, expect, it } from 'vitest';
import { taskToChatMessages } from './history';

const user = {
  kind: 'message',
  role: 'user',
  messageId: 'u1',
  parts: [{ kind: 'text', text: 'Question' }],
};
const agent = {
  kind: 'message',
  role: 'agent',
  messageId: ' a1 ',
  parts: [
    { kind: 'text', text: 'Thinking', metadata: { adkThought: true } },
    { kind: 'text', text: 'more', metadata: { adk_thought: true } },
    { kind: 'data', data: { type: 'tool-call' } },
    { kind: 'text', text: 'Answer' },
    { kind: 'text', text: '   ' },
  ],
};

describe('task history as chat messages', () => {
  it('converts the first and the last message of the history', () => {
    const messages = taskToChatMessages({
      id: 't',
      history: [user, { ...user, messageId: 'x' }, agent],
    });
    expect(messages).toEqual([
      { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Question', state: 'done' }] },
      {
        id: 'a1',
        role: 'assistant',
        parts: [
          { type: 'reasoning', text: 'Thinking\n\nmore', state: 'done' },
          { type: 'text', text: 'Answer', state: 'done' },
        ],
      },
    ]);
  });

  it.each([
    ['messages', [user, user]],
    ['history', [user]],
    ['taskHistory', [user]],
    ['task_history', [user, JSON.parse(JSON.stringify(user))]],
  ])('reads the list %s and gives one message when first and last are the same', (name, list) => {
    expect(taskToChatMessages({ [name]: list }).map((message) => message.id)).toEqual(['u1']);
  });

  it('compares messages holding data nested 100 000 deep', () => {
    const deep = () =>
      JSON.parse('{"a":'.repeat(100_000) + '1' + '}'.repeat(100_000)) as Record<string, unknown>;
    const withData = { ...agent, parts: [...agent.parts, { kind: 'data', data: deep() }] };
    const copy = { ...agent, parts: [...agent.parts, { kind: 'data', data: deep() }] };
    expect(taskToChatMessages({ history: [user, withData] }).map((m) => m.id)).toEqual([
      'u1',
      'a1',
    ]);
    expect(taskToChatMessages({ history: [withData, copy] }).map((m) => m.id)).toEqual(['a1']);
  });

  it('builds one assistant message from status and artifacts when the history is empty', () => {
    const [message, ...rest] = taskToChatMessages({
      history: [],
      status: { state: 'completed', message: { parts: [{ kind: 'text', text: 'Status' }] } },
      artifacts: [
        { artifactId: 'a', parts: [{ kind: 'text', text: 'One' }] },
        { artifactId: 'b', parts: [{ kind: 'data', data: {} }] },
        { artifactId: 'c', parts: [{ kind: 'text', text: 'Two' }] },
      ],
    });
    expect(rest).toEqual([]);
    expect(message?.role).toBe('assistant');
    expect(message?.id).toHaveLength(21);
    expect(message?.parts).toEqual([{ type: 'text', text: 'Status\n\nOne\n\nTwo', state: 'done' }]);
    expect(taskToChatMessages({ status: { state: 'completed' } })).toEqual([]);
    expect(taskToChatMessages('nonsense')).toEqual([]);
  });

  it.each([
    [{ role: 'USER', id: 'x', parts: [{ kind: 'text', text: 'a' }] }, 'user', 'x', 'a'],
    [{ role: 'ROLE_USER', message_id: 'y', content: 'from content' }, 'user', 'y', 'from content'],
    [{ role: 1, messageParts: [{ type: 'TYPE_TEXT', text: 'alt' }] }, 'user', undefined, 'alt'],
    [{ role: 'MESSAGE_ROLE_USER', text: 'from text' }, 'user', undefined, 'from text'],
    [{ role: 'user', parts: [{ kind: 'file', file: {} }] }, 'user', undefined, '\u200B'],
    [
      { role: 'ROLE_AGENT', content_parts: [{ text: 'untyped' }] },
      'assistant',
      undefined,
      'untyped',
    ],
    [
      { role: 'agent', parts: [{ kind: 'TEXT', text: 'upper', metadata: {} }] },
      'assistant',
      undefined,
      'upper',
    ],
    [
      { role: 'agent', messageId: '  ', content: 'plain content' },
      'assistant',
      undefined,
      'plain content',
    ],
  ])('converts %j', (message, role, id, text) => {
    const [converted] = taskToChatMessages({ history: [message] });
    expect(converted?.role).toBe(role);
    if (id) expect(converted?.id).toBe(id);
    else expect(converted?.id).toHaveLength(21);
    expect(converted?.parts).toEqual([{ type: 'text', text, state: 'done' }]);
  });

  it('gives an assistant message without text no parts', () => {
    expect(taskToChatMessages({ history: [{ role: 'agent', parts: [] }] })[0]?.parts).toEqual([]);
  });
});
