// The HTTP+JSON binding against a scripted agent that speaks that binding's JSON form: the wire
// form of requests, the reading of answers and events, and the faults a real agent cannot be made
// to produce on demand.
import type { UIMessage, UIMessageChunk } from 'ai';
import { describe, expect, it } from 'vitest';
import { createAgentChatTransport, fetchAgentTask } from './index';
import { collect } from './testing/collect';

const PUBLIC_URL = 'https://agents.example/agents/rest';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;
const ENDPOINT = 'https://agents.example/agents/rest/';

interface Sent {
  method: string;
  url: string;
  headers: Headers;
  body: Record<string, unknown> | undefined;
}

interface Answer {
  body: string;
  type?: string;
  status?: number;
}

const card = (streaming: boolean) => ({
  name: 'scripted rest',
  url: ENDPOINT,
  preferredTransport: 'HTTP+JSON',
  capabilities: { streaming },
  skills: [],
});

function scriptedAgent(answers: Answer[], streaming = true) {
  const sent: Sent[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    const url = String(input);
    const body = init?.body
      ? (JSON.parse(String(init.body)) as Record<string, unknown>)
      : undefined;
    sent.push({ method: init?.method ?? 'GET', url, headers: new Headers(init?.headers), body });
    if (url === CARD_URL) return Response.json(card(streaming));
    const answer = answers.shift();
    if (!answer) return new Response('unexpected', { status: 500, statusText: 'Oops' });
    return new Response(answer.body, {
      status: answer.status ?? 200,
      headers: { 'Content-Type': answer.type ?? 'text/event-stream' },
    });
  };
  return { sent, fetchImpl };
}

const frame = (payload: object) => `data: ${JSON.stringify(payload)}\n\n`;
const said = (text: string, adkThought?: boolean) => ({
  text,
  ...(adkThought !== undefined ? { metadata: { adkThought } } : {}),
});
const agentMessage = (...content: object[]) => ({
  messageId: 'm-agent',
  role: 'ROLE_AGENT',
  taskId: 'task-r',
  contextId: 'ctx-r',
  content,
});
const task = {
  task: { id: 'task-r', contextId: 'ctx-r', status: { state: 'TASK_STATE_SUBMITTED' } },
};
const status = (state: string, final = false, ...content: object[]) => ({
  statusUpdate: {
    taskId: 'task-r',
    contextId: 'ctx-r',
    status: { state, ...(content.length ? { message: agentMessage(...content) } : {}) },
    final,
  },
});
const artifact = (text: string) => ({
  artifactUpdate: {
    taskId: 'task-r',
    contextId: 'ctx-r',
    artifact: { artifactId: 'answer', parts: [{ text }] },
  },
});
const completed = status('TASK_STATE_COMPLETED', true);

let counter = 0;
const userMessage = (text: string, orlune?: object): UIMessage => ({
  id: `m${++counter}`,
  role: 'user',
  parts: [{ type: 'text', text }],
  ...(orlune ? { metadata: { orlune } } : {}),
});

function transport(fetchImpl: typeof fetch, resume?: string) {
  const found: string[] = [];
  return {
    found,
    transport: createAgentChatTransport({
      publicUrl: PUBLIC_URL,
      getAccessToken: async () => 'token-r',
      readAttachmentForA2a: async (_path, name) => ({
        base64: btoa(`${name} bytes`),
        mimeType: 'text/plain',
      }),
      onA2aTaskIdDiscovered: ({ taskId }) => found.push(taskId),
      getResumeA2aTaskId: () => resume,
      fetch: fetchImpl,
    }),
  };
}

const send = async (
  t: ReturnType<typeof createAgentChatTransport>,
  messages: UIMessage[],
  chatId = `rest-${counter}`,
) =>
  collect(
    await t.sendMessages({
      trigger: 'submit-message',
      chatId,
      messageId: undefined,
      messages,
      abortSignal: undefined,
    }),
  );

const texts = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'text-delta' ? [chunk.delta] : [])).join('');
const reasoning = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'reasoning-delta' ? [chunk.delta] : [])).join('');
const errors = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'error' ? [chunk.errorText] : []));

describe('the HTTP+JSON binding', () => {
  it('sends the message in the binding’s form, with file names and the bearer token', async () => {
    const agent = scriptedAgent([{ body: frame(task) + frame(completed) }]);
    const message = userMessage('Read this', {
      attachments: [{ localPath: '/tmp/a.txt', name: 'a.txt', kind: 'file' }],
    });
    await send(transport(agent.fetchImpl).transport, [message], 'rest-send');
    const request = agent.sent[1];
    expect(request?.method).toBe('POST');
    expect(request?.url).toBe('https://agents.example/agents/rest/v1/message:stream');
    expect(request?.headers.get('Authorization')).toBe('Bearer token-r');
    expect(request?.headers.get('Accept')).toBe('text/event-stream');
    expect(request?.body).toMatchObject({
      message: {
        role: 'ROLE_USER',
        content: [
          { text: 'Read this' },
          { file: { fileWithBytes: btoa('a.txt bytes'), mimeType: 'text/plain', name: 'a.txt' } },
        ],
      },
      configuration: { acceptedOutputModes: ['text/plain', 'text'], blocking: true },
      metadata: { historyCount: 0 },
    });
  });

  it('reads a stream with thinking, reply text and part metadata', async () => {
    const agent = scriptedAgent([
      {
        body:
          frame(task) +
          frame(status('TASK_STATE_WORKING', false, said('Thinking it over', true))) +
          frame(
            status('TASK_STATE_WORKING', false, { data: { data: { id: 't1', name: 'tool' } } }),
          ) +
          frame(artifact('The answer')) +
          frame(status('TASK_STATE_COMPLETED', true, said('The answer', false))),
      },
    ]);
    const { transport: t, found } = transport(agent.fetchImpl);
    const chunks = await send(t, [userMessage('Hi')], 'rest-stream');
    expect(reasoning(chunks)).toBe('Thinking it over');
    expect(texts(chunks)).toBe('The answer');
    expect(found).toEqual(['task-r']);
    expect(chunks.at(-1)).toMatchObject({
      type: 'finish',
      finishReason: 'stop',
      messageMetadata: {
        a2a: {
          artifacts: [{ artifactId: 'answer', parts: [{ kind: 'text', text: 'The answer' }] }],
          reasoningSteps: [
            { kind: 'text', text: 'Thinking it over' },
            { kind: 'data', id: 't1', name: 'tool', isUpdated: true },
          ],
        },
      },
    });
  });

  it('shows a task snapshot’s text marked as no thought as the reply', async () => {
    const snapshot = {
      task: {
        id: 'task-r',
        contextId: 'ctx-r',
        status: {
          state: 'TASK_STATE_COMPLETED',
          message: agentMessage(said('Pondered', true), said('Done already', false)),
        },
      },
    };
    const agent = scriptedAgent([{ body: frame(snapshot) }]);
    const { transport: t, found } = transport(agent.fetchImpl, 'task-r');
    const chunks = await collect(await t.reconnectToStream({ chatId: 'rest-resume' }));
    expect(agent.sent[1]?.url).toBe('https://agents.example/agents/rest/v1/tasks/task-r:subscribe');
    expect(reasoning(chunks)).toBe('Pondered');
    expect(texts(chunks)).toBe('Done already');
    expect(found).toEqual(['task-r']);
  });

  it.each([
    [
      'a task with an artifact',
      {
        task: {
          id: 'task-r',
          status: { state: 'TASK_STATE_COMPLETED' },
          artifacts: [{ artifactId: 'a', parts: [{ text: 'Report' }] }],
        },
      },
      'Report',
      undefined,
    ],
    [
      'a failed task',
      {
        task: {
          id: 'task-r',
          status: { state: 'TASK_STATE_FAILED', message: agentMessage(said(' broke ')) },
        },
      },
      '',
      'broke',
    ],
    ['a message', { message: agentMessage(said('Straight answer')) }, 'Straight answer', undefined],
  ])('answers without streaming: %s', async (_name, result, shown, error) => {
    const agent = scriptedAgent(
      [{ body: JSON.stringify(result), type: 'application/json' }],
      false,
    );
    const chunks = await send(transport(agent.fetchImpl).transport, [userMessage('Go')]);
    expect(agent.sent[1]?.url).toBe('https://agents.example/agents/rest/v1/message:send');
    expect(texts(chunks)).toBe(shown);
    expect(errors(chunks)[0]).toBe(error);
  });

  it('reads a task with its history for the chat history', async () => {
    const agent = scriptedAgent([
      {
        type: 'application/json',
        body: JSON.stringify({
          id: 'task-r',
          contextId: 'ctx-r',
          status: { state: 'TASK_STATE_WORKING' },
          history: [
            { messageId: 'u1', role: 'ROLE_USER', content: [{ text: 'Question' }] },
            agentMessage(said('Because', false)),
          ],
        }),
      },
    ]);
    const read = await fetchAgentTask({
      publicUrl: PUBLIC_URL,
      getAccessToken: async () => 'token-r',
      taskId: 'task r',
      fetch: agent.fetchImpl,
    });
    expect(agent.sent[1]).toMatchObject({
      method: 'GET',
      url: 'https://agents.example/agents/rest/v1/tasks/task%20r',
    });
    expect(read).toMatchObject({
      kind: 'task',
      id: 'task-r',
      status: { state: 'working' },
      history: [
        { role: 'user', parts: [{ kind: 'text', text: 'Question' }] },
        {
          role: 'agent',
          parts: [{ kind: 'text', text: 'Because', metadata: { adkThought: false } }],
        },
      ],
    });
  });
});

describe('bad input from an agent over HTTP+JSON', () => {
  const big = 'y'.repeat(4 * 1024 * 1024);
  it.each<{ name: string; answer: Answer; shown: string; error?: string }>([
    {
      name: 'malformed JSON in a data line',
      answer: { body: frame(task) + frame(artifact('Kept')) + 'data: {"statusUpd\n\n' },
      shown: 'Kept',
      error: 'Failed to parse SSE event data',
    },
    {
      name: 'a wrong content type',
      answer: { body: frame(task), type: 'application/json' },
      shown: '',
      error:
        "Invalid response Content-Type for SSE stream for /v1/message:stream. Expected 'text/event-stream'.",
    },
    {
      name: 'an HTTP error with a text body',
      answer: { body: 'kaput', status: 500 },
      shown: '',
      error: 'HTTP error for /v1/message:stream! Status: 500',
    },
    {
      name: 'an HTTP error with an A2A error',
      answer: { body: JSON.stringify({ code: -32001, message: 'Task gone' }), status: 404 },
      shown: '',
      error: 'Task gone',
    },
    {
      name: 'a stream cut mid-event',
      answer: { body: frame(task) + frame(artifact('Half')) + 'data: {"artifactUpdate":{"ta' },
      shown: 'Half',
      error: 'Failed to parse SSE event data',
    },
    {
      name: 'an event of several megabytes',
      answer: { body: frame(task) + frame(artifact(big)) + frame(completed) },
      shown: big,
    },
    {
      name: 'an unknown event',
      answer: {
        body: frame(task) + frame({ weather: { taskId: 'task-r' } }) + frame(artifact('Still')),
      },
      shown: 'Still',
    },
    {
      name: 'an error event',
      answer: {
        body:
          frame(artifact('Shown')) +
          `event: error\ndata: ${JSON.stringify({ code: -32603, message: 'agent broke', data: { at: 2 } })}\n\n`,
      },
      shown: 'Shown',
      error: 'SSE event contained an error: agent broke (Code: -32603) Data: {"at":2}',
    },
    {
      name: 'two data lines in one event',
      answer: { body: `data: ${JSON.stringify(artifact('first'))}\n${frame(artifact('second'))}` },
      shown: 'second',
    },
    {
      name: 'a last event without a trailing blank line',
      answer: { body: frame(task) + frame(artifact('End')).trimEnd() },
      shown: 'End',
    },
    {
      name: 'parts that are not parts and a state that is not known',
      answer: {
        body:
          frame(task) +
          frame(status('TASK_STATE_DREAMING', false, 'text' as unknown as object, said('Odd'))) +
          frame(artifact('Fine')),
      },
      shown: 'Fine',
    },
  ])('$name', async ({ answer, shown, error }) => {
    const agent = scriptedAgent([
      answer,
      { body: frame(task) + frame(artifact('Next reply')) + frame(completed) },
    ]);
    const { transport: t } = transport(agent.fetchImpl);
    const chunks = await send(t, [userMessage('Hello')], `rest-bad-${counter}`);
    expect(texts(chunks)).toBe(shown);
    if (error) {
      expect(errors(chunks)[0]).toContain(error);
      expect(chunks.at(-1)).toEqual({ type: 'finish', finishReason: 'error' });
    } else {
      expect(errors(chunks)).toEqual([]);
      expect(chunks.at(-1)).toMatchObject({ type: 'finish', finishReason: 'stop' });
    }
    const next = await send(t, [userMessage('Hello'), userMessage('Again')]);
    expect(texts(next)).toBe('Next reply');
  });
});
