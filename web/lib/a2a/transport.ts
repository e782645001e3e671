// The chat transport of one open chat: each send becomes one A2A request, and the agent's answer
// the stream of the reply message's chunks.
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
import {
  a2aFeatures,
  buildSendParams,
  readAttachments,
  type ReadAttachmentForA2a,
} from './send-request';
import { a2aSessionState, pinContext } from './session-state';

export interface AgentChatTransportOptions {
  publicUrl: string;
  getAccessToken: AccessTokenProvider;
  readAttachmentForA2a: ReadAttachmentForA2a;
  initialA2aContextId?: string;
  onA2aTaskIdDiscovered?: (found: { chatId: string; taskId: string }) => void;
  getResumeA2aTaskId?: (chatId: string) => string | null | undefined;
  /** The fetch under the authorisation; the page's own by default. */
  fetch?: typeof fetch;
}

function failure(writer: ChunkWriter, error: unknown): void {
  writer.write({ type: 'error', errorText: errorText(error) });
  writer.write({ type: 'finish', finishReason: 'error' });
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
  });
}

export function createAgentChatTransport(
  options: AgentChatTransportOptions,
): ChatTransport<UIMessage> {
  const authorisedFetch = createAuthorisingFetch(
    options.getAccessToken,
    options.publicUrl,
    options.fetch,
  );

  function taskReporter(chatId: string): (taskId: string) => void {
    let reported = false;
    return (taskId) => {
      if (reported) return;
      reported = true;
      options.onA2aTaskIdDiscovered?.({ chatId, taskId });
    };
  }

  return {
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
        const { client, card } = await connectToAgent(options.publicUrl, authorisedFetch, {
          finalCard: true,
        });
        const params = buildSendParams(messages, files, session);
        if (card.capabilities?.streaming !== true) {
          await sendWithoutStreaming(client, params, writer, {
            session,
            contextPinned,
            signal: abortSignal,
            reportTaskId,
          });
          return;
        }
        if (abortSignal?.aborted) throw abortedError();
        const events = client.sendMessageStream(params, signalOption(abortSignal));
        await new EventConverter(writer, {
          session,
          contextPinned,
          ...features,
          signal: abortSignal,
          reportTaskId,
        }).run(events);
      });
    },

    async reconnectToStream({ chatId }) {
      const taskId = options.getResumeA2aTaskId?.(chatId);
      if (typeof taskId !== 'string' || taskId.trim() === '') return null;
      const session = a2aSessionState(chatId);
      const contextPinned = pinContext(session, options.initialA2aContextId);
      const reportTaskId = taskReporter(chatId);
      return chunkStream(async (writer) => {
        const { client, card } = await connectToAgent(options.publicUrl, authorisedFetch, {
          finalCard: true,
        });
        if (card.capabilities?.streaming !== true) return;
        await new EventConverter(writer, {
          session,
          contextPinned,
          reasoningEnabled: true,
          toolsEnabled: true,
          reportTaskId,
        }).run(client.resubscribeTask({ id: taskId }));
      });
    },
  };
}
