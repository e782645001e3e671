// The transport against a scripted agent: the faults here (malformed frames, cut streams, wrong
// types) are ones a real agent cannot be made to produce on demand.
import type { UIMessage, UIMessageChunk } from 'ai';
import { describe, expect, it } from 'vitest';
import { MAX_EVENT_SIZE } from './bounded-body';
import { createAgentChatTransport, type AgentChatTransportOptions } from './index';
import { collect } from './testing/collect';

const PUBLIC_URL = 'https://agents.example/agents/a1';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;

interface SentParams {
  id?: string;
  message: { messageId: string; taskId?: string; contextId?: string; parts: unknown[] };
  configuration: unknown;
  metadata: {
    messageHistory: unknown;
    historyCount: number;
    sessionInfo: { totalMessages: number; timestamp: string };
  };
}

interface Sent {
  url: string;
  headers: Headers;
  body: { id: number; method: string; params: SentParams } | undefined;
}

type Body = string | ((id: number) => string);

const card = (streaming: boolean) => ({
  name: 'scripted',
  url: 'https://a2a.internal.example/agents/a1',
  preferredTransport: 'JSONRPC',
  capabilities: { streaming },
  skills: [],
});

const frame = (id: number, result: object) =>
  `data: ${JSON.stringify({ jsonrpc: '2.0', id, result })}\n\n`;
const task = { kind: 'task', id: 'task-1', contextId: 'ctx-1', status: { state: 'submitted' } };
const artifact = (text: string) => ({
  kind: 'artifact-update',
  taskId: 'task-1',
  contextId: 'ctx-1',
  artifact: { artifactId: 'answer', parts: [{ kind: 'text', text }] },
});
const completed = {
  kind: 'status-update',
  taskId: 'task-1',
  contextId: 'ctx-1',
  status: { state: 'completed' },
  final: true,
};

/** A scripted agent: its card, then one answer per request in order. */
function scriptedAgent(
  answers: { body: Body; type?: string; status?: number }[],
  streaming = true,
) {
  const sent: Sent[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    const url = String(input);
    const body = init?.body ? JSON.parse(String(init.body)) : undefined;
    sent.push({ url, headers: new Headers(init?.headers), body });
    if (url === CARD_URL) return Response.json(card(streaming));
    const answer = answers.shift();
    if (!answer || !body) return new Response('unexpected', { status: 500, statusText: 'Oops' });
    const text = typeof answer.body === 'function' ? answer.body(body.id) : answer.body;
    return new Response(text, {
      status: answer.status ?? 200,
      headers: { 'Content-Type': answer.type ?? 'text/event-stream' },
    });
  };
  return { sent, fetchImpl };
}

function transport(fetchImpl: typeof fetch, extra: Partial<AgentChatTransportOptions> = {}) {
  const found: string[] = [];
  return {
    found,
    transport: createAgentChatTransport({
      publicUrl: PUBLIC_URL,
      getAccessToken: async () => 'token-1',
      readAttachmentForA2a: async (path, name) =>
        path === '/missing' ? undefined : { base64: btoa(`${name} bytes`), mimeType: 'text/plain' },
      onA2aTaskIdDiscovered: ({ taskId }) => found.push(taskId),
      fetch: fetchImpl,
      ...extra,
    }),
  };
}

let counter = 0;
const userMessage = (text: string, orlune?: object): UIMessage => ({
  id: `m${++counter}`,
  role: 'user',
  parts: [{ type: 'text', text }],
  ...(orlune ? { metadata: { orlune } } : {}),
});

async function send(
  t: ReturnType<typeof createAgentChatTransport>,
  messages: UIMessage[],
  chatId = 'chat-1',
  abortSignal?: AbortSignal,
) {
  return collect(
    await t.sendMessages({
      trigger: 'submit-message',
      chatId,
      messageId: undefined,
      messages,
      abortSignal,
    }),
  );
}

const texts = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'text-delta' ? [chunk.delta] : [])).join('');
const errors = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'error' ? [chunk.errorText] : []));
const last = (chunks: UIMessageChunk[]) => chunks.at(-1);

describe('a send', () => {
  it('carries the message, its files, the history and the session, authorised', async () => {
    const agent = scriptedAgent([
      { body: (id) => frame(id, task) + frame(id, artifact('Hi')) + frame(id, completed) },
    ]);
    const { transport: t, found } = transport(agent.fetchImpl, { initialA2aContextId: 'chat-9' });
    const earlier: UIMessage[] = [
      userMessage('First'),
      {
        id: 'a1',
        role: 'assistant',
        parts: [
          { type: 'reasoning', text: 'x' },
          { type: 'text', text: 'Answer' },
        ],
      },
    ];
    const chunks = await send(
      t,
      [
        ...earlier,
        userMessage('', {
          attachments: [
            { localPath: '/tmp/notes.txt', name: 'notes.txt', kind: 'file' },
            { localPath: '/missing', name: 'gone.txt', kind: 'file' },
            { name: 'no-path.txt', kind: 'file' },
          ],
        }),
      ],
      'chat-9',
    );
    expect(texts(chunks)).toBe('Hi');
    expect(found).toEqual(['task-1']);
    const [cardRequest, streamRequest] = agent.sent;
    expect(cardRequest?.url).toBe(CARD_URL);
    expect(cardRequest?.headers.get('Authorization')).toBe('Bearer token-1');
    // The card's internal host is replaced by the public address.
    expect(streamRequest?.url).toBe(PUBLIC_URL);
    expect(streamRequest?.headers.get('Authorization')).toBe('Bearer token-1');
    expect(streamRequest?.headers.get('Accept')).toBe('text/event-stream');
    const body = streamRequest?.body;
    expect(body?.method).toBe('message/stream');
    if (!body) throw new Error('no stream request');
    const { message, configuration, metadata } = body.params;
    expect(message.messageId).toHaveLength(21);
    expect(message).toMatchObject({ role: 'user', kind: 'message', contextId: 'chat-9' });
    expect(message.taskId).toBeUndefined();
    expect(message.parts).toEqual([
      { kind: 'text', text: '\u200B' },
      {
        kind: 'file',
        file: { bytes: btoa('notes.txt bytes'), mimeType: 'text/plain', name: 'notes.txt' },
      },
    ]);
    expect(configuration).toEqual({
      acceptedOutputModes: ['text/plain', 'text'],
      historyLength: 2,
      blocking: true,
    });
    expect(metadata.messageHistory).toEqual([
      { role: 'user', id: earlier[0]?.id, content: 'First' },
      { role: 'assistant', id: 'a1', content: 'Answer' },
    ]);
    expect(metadata.historyCount).toBe(2);
    expect(metadata.sessionInfo.totalMessages).toBe(3);
    expect(Number.isNaN(Date.parse(metadata.sessionInfo.timestamp))).toBe(false);
  });

  it('continues the task of a final tool approval with the next send, and only that one', async () => {
    const approval = {
      kind: 'status-update',
      taskId: 'task-1',
      contextId: 'ctx-1',
      final: true,
      status: {
        state: 'input-required',
        message: {
          kind: 'message',
          role: 'agent',
          taskId: 'task-1',
          parts: [
            { kind: 'data', data: { type: 'tool-approval', reasoning: 'Go?', options: ['y'] } },
          ],
        },
      },
    };
    const agent = scriptedAgent([
      { body: (id) => frame(id, task) + frame(id, approval) },
      { body: (id) => frame(id, task) + frame(id, completed) },
      { body: (id) => frame(id, task) + frame(id, completed) },
    ]);
    const { transport: t } = transport(agent.fetchImpl);
    expect(texts(await send(t, [userMessage('Restart')], 'approval-chat'))).toBe('Go?');
    await send(t, [userMessage('yes')], 'approval-chat');
    await send(t, [userMessage('again')], 'approval-chat');
    const sends = agent.sent.filter((request) => request.body);
    expect(sends.map((request) => request.body?.params.message.taskId)).toEqual([
      undefined,
      'task-1',
      undefined,
    ]);
    // Without a chat id given, the context comes from the agent.
    expect(sends.map((request) => request.body?.params.message.contextId)).toEqual([
      undefined,
      'ctx-1',
      'ctx-1',
    ]);
  });

  it('answers an agent without streaming with one message/send', async () => {
    const cases = [
      [
        {
          ...task,
          status: {
            state: 'failed',
            message: { parts: [{ kind: 'text', text: ' Quota exceeded ' }] },
          },
        },
        '',
        'Quota exceeded',
      ],
      [{ ...task, status: { state: 'failed' } }, '', 'Task failed'],
      [{ ...task, status: { state: 'completed' } }, 'No response', undefined],
      [
        {
          ...task,
          status: { state: 'completed', message: { parts: [{ kind: 'text', text: 'Done' }] } },
        },
        'Done',
        undefined,
      ],
      [
        {
          ...task,
          status: { state: 'completed' },
          artifacts: [
            { artifactId: 'a', parts: [{ kind: 'text', text: 'One' }] },
            { artifactId: 'b', parts: [] },
            { artifactId: 'c', parts: [{ kind: 'text', text: 'Two' }] },
          ],
        },
        'One\nTwo',
        undefined,
      ],
      [{ kind: 'message', messageId: 'm', role: 'agent', parts: [] }, 'Empty response', undefined],
    ] as const;
    for (const [result, shown, error] of cases) {
      const agent = scriptedAgent(
        [
          {
            body: (id) => JSON.stringify({ jsonrpc: '2.0', id, result }),
            type: 'application/json',
          },
        ],
        false,
      );
      const chunks = await send(transport(agent.fetchImpl).transport, [userMessage('Report')]);
      expect(agent.sent[1]?.body?.method).toBe('message/send');
      expect(agent.sent[1]?.headers.get('Accept')).toBe('application/json');
      expect(chunks.map((chunk) => chunk.type)).toEqual([
        'start',
        'start-step',
        'text-start',
        'text-delta',
        'text-end',
        'finish-step',
        ...(error ? ['error'] : []),
        'finish',
      ]);
      expect([texts(chunks), errors(chunks)[0]]).toEqual([shown, error]);
      expect(last(chunks)).toMatchObject({ finishReason: error ? 'error' : 'stop' });
    }
  });

  it('fails with the card read error and stays usable', async () => {
    const t = transport(async (input) =>
      String(input) === CARD_URL ? new Response('no', { status: 404 }) : new Response('x'),
    ).transport;
    const chunks = await send(t, [userMessage('Hello')]);
    expect(chunks).toEqual([
      { type: 'error', errorText: `Failed to fetch Agent Card from ${CARD_URL}: 404` },
      { type: 'finish', finishReason: 'error' },
    ]);
  });

  it('writes only an abort when cancelled before it starts', async () => {
    const agent = scriptedAgent([]);
    const controller = new AbortController();
    controller.abort();
    const chunks = await send(
      transport(agent.fetchImpl).transport,
      [userMessage('x')],
      'c',
      controller.signal,
    );
    expect(chunks).toEqual([{ type: 'abort', reason: 'aborted' }]);
    expect(agent.sent).toEqual([]);
  });
});

describe('bad input from an agent', () => {
  const big = 'x'.repeat(4 * 1024 * 1024);
  const cases: {
    name: string;
    body: Body;
    type?: string;
    status?: number;
    shown: string;
    error?: string;
  }[] = [
    {
      name: 'malformed JSON in a data line',
      body: (id) =>
        frame(id, task) +
        frame(id, artifact('Kept')) +
        'data: {"jsonrpc": "2.0", "id": 1, "res\n\n',
      shown: 'Kept',
      error: 'Failed to parse SSE event data',
    },
    {
      name: 'a wrong content type',
      body: 'data: {}\n\n',
      type: 'application/json',
      shown: '',
      error:
        "Invalid response Content-Type for SSE stream for message/stream. Expected 'text/event-stream'.",
    },
    {
      name: 'an HTTP error',
      body: 'kaput',
      status: 500,
      shown: '',
      error: 'HTTP error establishing stream for message/stream: 500',
    },
    {
      name: 'a stream cut mid-event',
      body: (id) =>
        frame(id, task) +
        frame(id, artifact('Half')) +
        `data: {"jsonrpc":"2.0","id":${id},"result":{"kind":"artifact-upd`,
      shown: 'Half',
      error: 'Failed to parse SSE event data',
    },
    {
      name: 'an event of several megabytes',
      body: (id) => frame(id, task) + frame(id, artifact(big)) + frame(id, completed),
      shown: big,
    },
    {
      name: 'an event over the size of one event',
      body: (id) =>
        frame(id, task) + frame(id, artifact('y'.repeat(MAX_EVENT_SIZE))) + frame(id, completed),
      shown: '',
      error: "An event of the agent's stream is larger than 16 MiB, the most it may hold",
    },
    {
      name: 'an unknown event kind',
      body: (id) =>
        frame(id, task) +
        frame(id, { kind: 'weather', taskId: 'task-1' }) +
        frame(id, artifact('Still here')) +
        frame(id, completed),
      shown: 'Still here',
    },
    {
      name: 'an id mismatch',
      body: (id) => frame(id, task) + frame(id, artifact('Before')) + frame(999, completed),
      shown: 'Before',
      error: 'JSON-RPC response ID mismatch in SSE event. Expected',
    },
    {
      name: 'two data lines in one event',
      body: (id) =>
        `data: ${JSON.stringify({ jsonrpc: '2.0', id, result: artifact('first') })}\ndata: ${JSON.stringify({ jsonrpc: '2.0', id, result: artifact('second') })}\n\n`,
      shown: 'second',
    },
    {
      name: 'a last event without a trailing blank line or line break',
      body: (id) => frame(id, task) + frame(id, artifact('End')).trimEnd(),
      shown: 'End',
    },
    {
      name: 'comments, ids, retries and carriage returns',
      body: (id) =>
        `: hello\r\nid: 7\r\nretry: 10\r\n${frame(id, artifact('crlf')).replace('\n\n', '\r\n\r\n')}`,
      shown: 'crlf',
    },
    {
      name: 'an error event',
      body: (id) =>
        frame(id, task) +
        `event: error\ndata: ${JSON.stringify({ jsonrpc: '2.0', id, error: { code: -32603, message: 'agent broke' } })}\n\n`,
      shown: '',
      error: 'agent broke',
    },
    {
      name: 'a result that is not an object',
      body: (id) =>
        frame(id, task) +
        `data: ${JSON.stringify({ jsonrpc: '2.0', id, result: 42 })}\n\n` +
        frame(id, artifact('ok')),
      shown: 'ok',
    },
  ];

  it.each(cases)('$name', async ({ body, type, status, shown, error }) => {
    const agent = scriptedAgent([
      { body, ...(type ? { type } : {}), ...(status ? { status } : {}) },
      { body: (id) => frame(id, task) + frame(id, artifact('Next reply')) + frame(id, completed) },
    ]);
    const { transport: t } = transport(agent.fetchImpl);
    const chunks = await send(t, [userMessage('Hello')], `bad-${counter}`);
    expect(texts(chunks)).toBe(shown);
    if (error) {
      expect(errors(chunks)[0]).toContain(error);
      expect(last(chunks)).toEqual({ type: 'finish', finishReason: 'error' });
    } else {
      expect(errors(chunks)).toEqual([]);
      expect(last(chunks)).toMatchObject({ type: 'finish', finishReason: 'stop' });
    }
    const next = await send(t, [userMessage('Hello'), userMessage('Again')], `bad-${counter}`);
    expect(texts(next)).toBe('Next reply');
  });
});

describe('reconnect', () => {
  it.each([
    ['no resume task', () => undefined],
    ['a blank resume task', () => '  '],
  ])('with %s gives no stream', async (_name, getResumeA2aTaskId) => {
    const agent = scriptedAgent([]);
    const t = transport(agent.fetchImpl, { getResumeA2aTaskId }).transport;
    await expect(t.reconnectToStream({ chatId: 'c' })).resolves.toBeNull();
    expect(agent.sent).toEqual([]);
  });

  it('writes nothing for an agent without streaming', async () => {
    const agent = scriptedAgent([], false);
    const t = transport(agent.fetchImpl, { getResumeA2aTaskId: () => 'task-1' }).transport;
    expect(await collect(await t.reconnectToStream({ chatId: 'c' }))).toEqual([]);
    expect(agent.sent.map((request) => request.url)).toEqual([CARD_URL]);
  });

  it('follows the task with tasks/resubscribe', async () => {
    const agent = scriptedAgent([
      { body: (id) => frame(id, task) + frame(id, artifact('Resumed')) + frame(id, completed) },
    ]);
    const { transport: t, found } = transport(agent.fetchImpl, {
      getResumeA2aTaskId: () => 'task-1',
    });
    const chunks = await collect(await t.reconnectToStream({ chatId: 'c' }));
    expect(agent.sent[1]?.body).toMatchObject({
      method: 'tasks/resubscribe',
      params: { id: 'task-1' },
    });
    expect(texts(chunks)).toBe('Resumed');
    expect(found).toEqual(['task-1']);
  });
});

describe('a reply that arrives faster than it is taken in', () => {
  it('is handed over in slices that give the page a turn between them', async () => {
    const pieces = Array.from({ length: 200 }, (_, i) => artifact(`piece ${i} `));
    const agent = scriptedAgent([
      { body: (id) => [task, ...pieces, completed].map((e) => frame(id, e)).join('') },
    ]);
    const { transport: t } = transport(agent.fetchImpl);
    const stream = await t.sendMessages({
      trigger: 'submit-message',
      chatId: 'chat-1',
      messageId: undefined,
      messages: [userMessage('Много кусочков')],
      abortSignal: undefined,
    });
    // The page's turn: a timer set before the reply is read, which only runs between tasks.
    let pageTurnAt: number | undefined;
    setTimeout(() => (pageTurnAt = taken), 0);
    let taken = 0;
    const chunks = await collect(stream, () => {
      taken += 1;
      const busyUntil = performance.now() + 1;
      while (performance.now() < busyUntil) {
        // Each chunk costs the page a millisecond to draw.
      }
    });
    expect(texts(chunks)).toContain('piece 199');
    expect(pageTurnAt).toBeDefined();
    expect(pageTurnAt).toBeLessThan(taken / 2);
  });
});
