// A reply ended early, against a scripted agent whose stream stays open until it is cut: the
// user's stop cancels the task at the agent through the reply's own binding, a chat screen that
// goes away only lets go of the connection, and a refused cancel is reported, not hidden.
import type { UIMessage, UIMessageChunk } from 'ai';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TASK_ID_WAIT_MS, createAgentChatTransport, type TaskCancelOutcome } from './index';

const PUBLIC_URL = 'https://agents.example/agents/a1';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;
const ENDPOINT = `${PUBLIC_URL}/`;

interface Binding {
  name: string;
  preferredTransport: string;
  /** The data of one event that names the task. */
  taskEvent: (requestId: number) => object;
  textEvent: (requestId: number, text: string) => object;
  isCancel: (url: string, body: Record<string, unknown> | undefined) => boolean;
  canceled: (requestId: number) => object;
  refused: (requestId: number) => { status: number; body: object };
}

const rpc = (id: number, result: object) => ({ jsonrpc: '2.0', id, result });

const BINDINGS: Binding[] = [
  {
    name: 'JSON-RPC',
    preferredTransport: 'JSONRPC',
    taskEvent: (id) =>
      rpc(id, { kind: 'task', id: 'task-1', contextId: 'c', status: { state: 'working' } }),
    textEvent: (id, text) =>
      rpc(id, {
        kind: 'artifact-update',
        taskId: 'task-1',
        contextId: 'c',
        artifact: { artifactId: 'a', parts: [{ kind: 'text', text }] },
      }),
    isCancel: (url, body) => url === ENDPOINT && body?.method === 'tasks/cancel',
    canceled: (id) =>
      rpc(id, { kind: 'task', id: 'task-1', contextId: 'c', status: { state: 'canceled' } }),
    refused: (id) => ({
      status: 200,
      body: { jsonrpc: '2.0', id, error: { code: -32002, message: 'Task cannot be canceled' } },
    }),
  },
  {
    name: 'HTTP+JSON',
    preferredTransport: 'HTTP+JSON',
    taskEvent: () => ({
      task: { id: 'task-1', contextId: 'c', status: { state: 'TASK_STATE_WORKING' } },
    }),
    textEvent: (_id, text) => ({
      artifactUpdate: {
        taskId: 'task-1',
        contextId: 'c',
        artifact: { artifactId: 'a', parts: [{ text }] },
      },
    }),
    isCancel: (url) => url === `${PUBLIC_URL}/v1/tasks/task-1:cancel`,
    canceled: () => ({ id: 'task-1', contextId: 'c', status: { state: 'TASK_STATE_CANCELLED' } }),
    refused: () => ({
      status: 400,
      body: { code: -32002, message: 'Task cannot be canceled' },
    }),
  },
];

/** One stream the agent holds open: events are pushed by the test, a cut connection is seen. */
interface OpenStream {
  requestId: number;
  url: string;
  push: (data: object) => void;
  cut: boolean;
}

function liveAgent(binding: Binding, { refuseCancel = false } = {}) {
  const streams: OpenStream[] = [];
  const cancels: { url: string; body: Record<string, unknown> | undefined; auth: string | null }[] =
    [];
  const arrived: { resolve: (stream: OpenStream) => void }[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    const url = String(input);
    const body = init?.body
      ? (JSON.parse(String(init.body)) as Record<string, unknown>)
      : undefined;
    const requestId = typeof body?.id === 'number' ? body.id : 0;
    if (url === CARD_URL) {
      return Response.json({
        name: 'live',
        url: ENDPOINT,
        preferredTransport: binding.preferredTransport,
        capabilities: { streaming: true },
        skills: [],
      });
    }
    if (binding.isCancel(url, body)) {
      cancels.push({ url, body, auth: new Headers(init?.headers).get('Authorization') });
      if (refuseCancel) {
        const refusal = binding.refused(requestId);
        return Response.json(refusal.body, { status: refusal.status });
      }
      return Response.json(binding.canceled(requestId));
    }
    const encoder = new TextEncoder();
    let controller!: ReadableStreamDefaultController<Uint8Array>;
    const open: OpenStream = {
      requestId,
      url,
      cut: false,
      push: (data) => controller.enqueue(encoder.encode(`data: ${JSON.stringify(data)}\n\n`)),
    };
    const stream = new ReadableStream<Uint8Array>({ start: (c) => (controller = c) });
    init?.signal?.addEventListener('abort', () => {
      open.cut = true;
      controller.error(new DOMException('The user aborted a request.', 'AbortError'));
    });
    streams.push(open);
    arrived.shift()?.resolve(open);
    return new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } });
  };
  /** The next stream to open (or the one already open). */
  const nextStream = (): Promise<OpenStream> =>
    streams.length > 0 && !streams.at(-1)?.cut
      ? Promise.resolve(streams.at(-1) as OpenStream)
      : new Promise((resolve) => arrived.push({ resolve }));
  return { streams, cancels, fetchImpl, nextStream };
}

function transportFor(agent: ReturnType<typeof liveAgent>, resumeTaskId?: string) {
  const outcomes: (TaskCancelOutcome & { chatId: string })[] = [];
  const transport = createAgentChatTransport({
    publicUrl: PUBLIC_URL,
    getAccessToken: async () => 'token-1',
    readAttachmentForA2a: async () => undefined,
    fetch: agent.fetchImpl,
    onA2aTaskCancel: (outcome) => outcomes.push(outcome),
    ...(resumeTaskId ? { getResumeA2aTaskId: () => resumeTaskId } : {}),
  });
  return { transport, outcomes };
}

const question: UIMessage = { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Hi' }] };

/** Reads a chunk stream in the background; `chunks` grows as it is read. */
function reading(stream: ReadableStream<UIMessageChunk> | null) {
  const chunks: UIMessageChunk[] = [];
  const done = (async () => {
    if (!stream) return;
    const reader = stream.getReader();
    for (;;) {
      const { done: ended, value } = await reader.read();
      if (ended) return;
      chunks.push(value);
    }
  })();
  return { chunks, done };
}

const textOf = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'text-delta' ? [chunk.delta] : [])).join('');

afterEach(() => {
  vi.useRealTimers();
});

describe.each(BINDINGS)('a reply over $name', (binding) => {
  async function startReply(agent: ReturnType<typeof liveAgent>) {
    const { transport, outcomes } = transportFor(agent);
    const stop = new AbortController();
    const reply = reading(
      await transport.sendMessages({
        trigger: 'submit-message',
        chatId: 'chat-1',
        messageId: undefined,
        messages: [question],
        abortSignal: stop.signal,
      }),
    );
    const stream = await agent.nextStream();
    stream.push(binding.taskEvent(stream.requestId));
    stream.push(binding.textEvent(stream.requestId, 'Partial'));
    await vi.waitFor(() => expect(textOf(reply.chunks)).toBe('Partial'));
    return { transport, outcomes, stop, reply, stream };
  }

  it('stopped by the user: the connection is cut and the task cancelled at the agent', async () => {
    const agent = liveAgent(binding);
    const { outcomes, stop, reply, stream } = await startReply(agent);
    stop.abort();
    await reply.done;
    expect(stream.cut).toBe(true);
    expect(reply.chunks.at(-1)).toEqual({ type: 'abort', reason: 'aborted' });
    await vi.waitFor(() => expect(outcomes).toEqual([{ chatId: 'chat-1', taskId: 'task-1' }]));
    expect(agent.cancels).toHaveLength(1);
    expect(agent.cancels[0]?.auth).toBe('Bearer token-1');
    if (binding.preferredTransport === 'JSONRPC') {
      expect(agent.cancels[0]?.body).toMatchObject({ params: { id: 'task-1' } });
    }
  });

  it('whose cancel the agent refuses keeps what arrived and reports the refusal', async () => {
    const agent = liveAgent(binding, { refuseCancel: true });
    const { outcomes, stop, reply } = await startReply(agent);
    stop.abort();
    await reply.done;
    await vi.waitFor(() => expect(outcomes).toHaveLength(1));
    expect(outcomes[0]?.taskId).toBe('task-1');
    expect(outcomes[0]?.error).toMatch(/cannot be canceled/i);
    expect(textOf(reply.chunks)).toBe('Partial');
  });

  it('of a chat screen that went away: the connection is cut, the task left running', async () => {
    const agent = liveAgent(binding);
    const { transport, outcomes, reply, stream } = await startReply(agent);
    transport.detach();
    await reply.done;
    expect(stream.cut).toBe(true);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(agent.cancels).toEqual([]);
    expect(outcomes).toEqual([]);
  });

  it('stopped before the agent named its task: cancelled once it does', async () => {
    const agent = liveAgent(binding);
    const { transport, outcomes } = transportFor(agent);
    const stop = new AbortController();
    const reply = reading(
      await transport.sendMessages({
        trigger: 'submit-message',
        chatId: 'chat-1',
        messageId: undefined,
        messages: [question],
        abortSignal: stop.signal,
      }),
    );
    const stream = await agent.nextStream();
    stop.abort();
    expect(stream.cut).toBe(false);
    stream.push(binding.taskEvent(stream.requestId));
    await reply.done;
    expect(stream.cut).toBe(true);
    await vi.waitFor(() => expect(outcomes).toEqual([{ chatId: 'chat-1', taskId: 'task-1' }]));
  });

  it('resumed, then stopped: its connection is cut and its task cancelled', async () => {
    const agent = liveAgent(binding);
    const { transport, outcomes } = transportFor(agent, 'task-1');
    const stop = new AbortController();
    const reply = reading(
      await transport.reconnectToStream({ chatId: 'chat-1', abortSignal: stop.signal }),
    );
    const stream = await agent.nextStream();
    stream.push(binding.taskEvent(stream.requestId));
    stream.push(binding.textEvent(stream.requestId, 'More'));
    await vi.waitFor(() => expect(textOf(reply.chunks)).toBe('More'));
    stop.abort();
    await reply.done;
    expect(stream.cut).toBe(true);
    await vi.waitFor(() => expect(outcomes).toEqual([{ chatId: 'chat-1', taskId: 'task-1' }]));
  });
});

describe('a stopped reply whose agent never names its task', () => {
  it('lets go of the connection after a while, with nothing to cancel', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const [binding] = BINDINGS;
    if (!binding) throw new Error('no binding');
    const agent = liveAgent(binding);
    const { transport, outcomes } = transportFor(agent);
    const stop = new AbortController();
    const reply = reading(
      await transport.sendMessages({
        trigger: 'submit-message',
        chatId: 'chat-1',
        messageId: undefined,
        messages: [question],
        abortSignal: stop.signal,
      }),
    );
    const stream = await agent.nextStream();
    stop.abort();
    vi.advanceTimersByTime(TASK_ID_WAIT_MS);
    await reply.done;
    expect(stream.cut).toBe(true);
    expect(agent.cancels).toEqual([]);
    expect(outcomes).toEqual([]);
  });
});
