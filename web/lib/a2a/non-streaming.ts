// The reply of an agent that does not stream: one "message/send" and its result as one text.
import type { MessageSendParams } from '@a2a-js/sdk';
import type { Client } from '@a2a-js/sdk/client';
import { signalOption, type ChunkWriter } from './converter';
import { freshId } from './ids';
import { asString, isObject, partsOf, textOfParts } from './parts';
import type { A2aSessionState } from './session-state';

export interface NonStreamingOptions {
  session: A2aSessionState;
  contextPinned: boolean;
  signal?: AbortSignal | undefined;
  reportTaskId: (taskId: string) => void;
}

/** The reply text of a send result, whether it failed, and the context it names. */
export function nonStreamingReply(result: unknown): {
  text: string;
  failed: boolean;
  contextId?: string;
} {
  let text = 'No response';
  let failed = false;
  if (!isObject(result)) return { text, failed };
  const contextId = asString(result.contextId);
  if (result.kind === 'task') {
    const status = isObject(result.status) ? result.status : {};
    const statusText = textOfParts(partsOf(status.message)).trim();
    const artifacts = Array.isArray(result.artifacts) ? result.artifacts.filter(isObject) : [];
    if (status.state === 'failed') {
      failed = true;
      if (statusText !== '') text = statusText;
    } else if (artifacts.length > 0) {
      let first = true;
      for (const artifact of artifacts) {
        const parts = partsOf(artifact);
        if (parts.length === 0) continue;
        text = first ? textOfParts(parts) : `${text}\n${textOfParts(parts)}`;
        first = false;
      }
    } else if (statusText !== '') {
      text = statusText;
    }
  } else if (result.kind === 'message') {
    const messageText = textOfParts(partsOf(result));
    text = messageText !== '' ? messageText : 'Empty response';
  }
  return { text, failed, ...(contextId !== undefined ? { contextId } : {}) };
}

export async function sendWithoutStreaming(
  client: Client,
  params: MessageSendParams,
  writer: ChunkWriter,
  options: NonStreamingOptions,
): Promise<void> {
  const result: unknown = await client.sendMessage(params, signalOption(options.signal));
  if (isObject(result)) {
    const taskId = result.kind === 'task' ? asString(result.id) : asString(result.taskId);
    if (taskId !== undefined && taskId.trim() !== '') {
      try {
        options.reportTaskId(taskId);
      } catch {
        // The listener's failure is not the reply's.
      }
    }
  }
  const reply = nonStreamingReply(result);
  if (!options.contextPinned && reply.contextId !== undefined) {
    options.session.contextId = reply.contextId;
  }
  options.session.lastTaskId = undefined;
  const id = freshId();
  writer.write({ type: 'start' });
  writer.write({ type: 'start-step' });
  writer.write({ type: 'text-start', id });
  writer.write({ type: 'text-delta', id, delta: reply.failed ? '' : reply.text });
  writer.write({ type: 'text-end', id });
  writer.write({ type: 'finish-step' });
  if (reply.failed) {
    const blank = reply.text.trim() === '' || reply.text === 'No response';
    writer.write({ type: 'error', errorText: blank ? 'Task failed' : reply.text });
  }
  writer.write({
    type: 'finish',
    finishReason: reply.failed ? 'error' : 'stop',
    messageMetadata: { a2a: { contextId: reply.contextId ?? options.session.contextId } },
  });
}
