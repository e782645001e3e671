// The chat transport of one open chat: each send becomes one A2A request, and the agent's answer
// the stream of the reply message's chunks.
import type { Client } from '@a2a-js/sdk/client';
import type { ChatTransport, UIMessage, UIMessageChunk } from 'ai';
import { createUIMessageStream } from 'ai';
import { createAuthorisingFetch, type AccessTokenProvider } from './authorising-fetch';
import { connectToAgent } from './client';
import {
  EventConverter,
  abortedError,
  errorText,
  signalOption,
  type ChunkWriter,
} from './converter';
import { sendWithoutStreaming } from './non-streaming';
import { isObject } from './parts';
import { ReplyConnection, type TaskCancelOutcome } from './reply-connection';
import {
  a2aFeatures,
  buildSendParams,
  readAttachments,
  type ReadAttachmentForA2a,
} from './send-request';
import { a2aSessionState, pinContext } from './session-state';
import { thinkingStartOf } from './thinking-start';

export interface AgentChatTransportOptions {
  publicUrl: string;
  getAccessToken: AccessTokenProvider;
  readAttachmentForA2a: ReadAttachmentForA2a;
  initialA2aContextId?: string;
  onA2aTaskIdDiscovered?: (found: { chatId: string; taskId: string }) => void;
  getResumeA2aTaskId?: (chatId: string) => string | null | undefined;
  /** Told how the cancel of the task of a stopped reply ended. */
  onA2aTaskCancel?: (outcome: TaskCancelOutcome & { chatId: string }) => void;
  /** The fetch under the authorisation; the page's own by default. */
  fetch?: typeof fetch;
}

/** The transport of one open chat; `detach` lets go of its replies when the chat's screen goes. */
export interface AgentChatTransport extends ChatTransport<UIMessage> {
  /** Closes the connections of the running replies without cancelling their tasks. */
  detach(): void;
}

/** Cancels a task at the agent; an answer that leaves the task in another state is a failure. */
async function cancelAtAgent(client: Client, taskId: string): Promise<void> {
  const task: unknown = await client.cancelTask({ id: taskId });
  const state = isObject(task) && isObject(task.status) ? task.status.state : undefined;
  if (typeof state === 'string' && state !== 'canceled') {
    throw new Error(`The agent left the task ${state} instead of cancelling it`);
  }
}

function failure(writer: ChunkWriter, error: unknown): void {
  writer.write({ type: 'error', errorText: errorText(error) });
  writer.write({ type: 'finish', finishReason: 'error' });
}

/** How long the chunks of a reply may be taken in one go before the page gets a turn. */
export const CHUNK_SLICE_MS = 8;

/**
 * Passes chunks on, letting the page answer input and draw between slices: a reply that arrives
 * faster than it is taken in would otherwise be taken in as one long task once it falls behind.
 */
function inSlices(): TransformStream<UIMessageChunk, UIMessageChunk> {
  let sliceStart = performance.now();
  return new TransformStream({
    async transform(chunk, controller) {
      if (performance.now() - sliceStart >= CHUNK_SLICE_MS) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        sliceStart = performance.now();
      }
      controller.enqueue(chunk);
    },
  });
}

function chunkStream(
  produce: (writer: ChunkWriter) => Promise<void>,
): ReadableStream<UIMessageChunk> {
  return createUIMessageStream({
    execute: async ({ writer }) => {
      try {
        await produce(writer);
      } catch (error) {
        failure(writer, error);
      }
    },
    onError: errorText,
  }).pipeThrough(inSlices());
}

export function createAgentChatTransport(options: AgentChatTransportOptions): AgentChatTransport {
  const authorisedFetch = createAuthorisingFetch(
    options.getAccessToken,
    options.publicUrl,
    options.fetch,
  );
  const live = new Set<ReplyConnection>();

  function taskReporter(chatId: string): (taskId: string) => void {
    let reported = false;
    return (taskId) => {
      if (reported) return;
      reported = true;
      options.onA2aTaskIdDiscovered?.({ chatId, taskId });
    };
  }

  /** A connection for one reply whose cancel goes through the client the reply is built on. */
  function replyConnection(
    chatId: string,
    stopSignal: AbortSignal | undefined,
    taskId?: string,
  ): { connection: ReplyConnection; useClient: (client: Client) => void } {
    let replyClient: Client | undefined;
    const connection = new ReplyConnection({
      stopSignal,
      taskId,
      // A reply stopped before its client was built (a resumed one, during the card read) gets
      // one of its own, chosen the same way.
      cancelTask: async (id) =>
        cancelAtAgent(
          replyClient ??
            (await connectToAgent(options.publicUrl, authorisedFetch, { finalCard: false })).client,
          id,
        ),
      onCancelOutcome: (outcome) => options.onA2aTaskCancel?.({ chatId, ...outcome }),
    });
    return { connection, useClient: (client) => (replyClient = client) };
  }

  /** Runs `produce` while the connection is live, so that `detach` reaches it. */
  async function whileLive(connection: ReplyConnection, produce: () => Promise<void>) {
    live.add(connection);
    try {
      await produce();
    } finally {
      live.delete(connection);
      connection.finished();
    }
  }

  return {
    detach() {
      for (const connection of live) connection.detach();
    },

    async sendMessages({ chatId, messages, abortSignal }) {
      const session = a2aSessionState(chatId);
      const contextPinned = pinContext(session, options.initialA2aContextId);
      const last = messages.at(-1);
      const features = a2aFeatures(last);
      const files = await readAttachments(last, options.readAttachmentForA2a);
      const reportTaskId = taskReporter(chatId);
      return chunkStream(async (writer) => {
        if (abortSignal?.aborted) {
          writer.write({ type: 'abort', reason: 'aborted' });
          return;
        }
        const { connection, useClient } = replyConnection(chatId, abortSignal);
        await whileLive(connection, async () => {
          const { client, card } = await connectToAgent(options.publicUrl, authorisedFetch, {
            finalCard: true,
          });
          useClient(client);
          const params = buildSendParams(messages, files, session);
          if (card.capabilities?.streaming !== true) {
            // A blocking send names its task only with the answer: a stop just cuts it.
            connection.finished();
            await sendWithoutStreaming(client, params, writer, {
              session,
              contextPinned,
              signal: abortSignal,
              reportTaskId,
            });
            return;
          }
          if (abortSignal?.aborted) throw abortedError();
          const events = client.sendMessageStream(params, signalOption(connection.signal));
          await new EventConverter(writer, {
            session,
            contextPinned,
            ...features,
            signal: connection.signal,
            reportTaskId: (taskId) => {
              connection.taskIdSeen(taskId);
              reportTaskId(taskId);
            },
          }).run(events);
        });
      });
    },

    async reconnectToStream({ chatId, abortSignal }) {
      const taskId = options.getResumeA2aTaskId?.(chatId);
      if (typeof taskId !== 'string' || taskId.trim() === '') return null;
      const session = a2aSessionState(chatId);
      const contextPinned = pinContext(session, options.initialA2aContextId);
      const reportTaskId = taskReporter(chatId);
      return chunkStream(async (writer) => {
        const { connection, useClient } = replyConnection(chatId, abortSignal, taskId);
        await whileLive(connection, async () => {
          const { client, card } = await connectToAgent(options.publicUrl, authorisedFetch, {
            finalCard: true,
          });
          useClient(client);
          if (card.capabilities?.streaming !== true) return;
          if (connection.signal.aborted) throw abortedError();
          await new EventConverter(writer, {
            session,
            contextPinned,
            reasoningEnabled: true,
            toolsEnabled: true,
            signal: connection.signal,
            reportTaskId,
            reasoningStartedAt: thinkingStartOf(taskId),
          }).run(client.resubscribeTask({ id: taskId }, signalOption(connection.signal)));
        });
      });
    },
  };
}
