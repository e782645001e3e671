// A reply ended early, against a scripted agent whose stream stays open until it is cut: the
// user's stop cancels the task at the agent through the reply's own binding, a chat screen that
// goes away only lets go of the connection, and a refused cancel is reported, not hidden.
import type { UIMessage, UIMessageChunk } from 'ai';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TASK_ID_WAIT_MS, createAgentChatTransport, type TaskCancelOutcome } from './index';
import { BINDINGS, PUBLIC_URL, liveAgent, type LiveAgent } from './testing/live-agent';

function transportFor(agent: LiveAgent, resumeTaskId?: string) {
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
  async function startReply(agent: LiveAgent) {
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
