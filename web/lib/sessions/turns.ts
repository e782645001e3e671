// Keeping the session in step with the chat: the task of each turn reported to the session service,
// and a regenerated answer announced and its earlier versions kept.
import type { UIMessage } from 'ai';
import { isRecord } from './records';
import type { SessionService } from './session-service';

export const ADD_SESSION_TASK_TIMEOUT_MS = 10_000;
export const ADD_SESSION_TASK_TIMEOUT = 'addSessionTask timeout';

function metadataOf(message: UIMessage): Record<string, unknown> {
  return isRecord(message.metadata) ? message.metadata : {};
}

function orluneOf(message: UIMessage): Record<string, unknown> {
  const orlune = metadataOf(message).orlune;
  return isRecord(orlune) ? orlune : {};
}

/** The task reported to the session service for a user turn. */
export function sessionTaskIdOf(message: UIMessage): string | undefined {
  const id = orluneOf(message).sessionTaskId;
  return typeof id === 'string' && id !== '' ? id : undefined;
}

/**
 * Reports the first task of a turn to the session service, giving up waiting after 10 s (the
 * request itself goes on); a failure or a time-out is ignored.
 */
export async function reportSessionTask(
  service: Pick<SessionService, 'addSessionTask'>,
  sessionId: string,
  taskId: string,
  timeoutMs: number = ADD_SESSION_TASK_TIMEOUT_MS,
): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => reject(new Error(ADD_SESSION_TASK_TIMEOUT)), timeoutMs);
  });
  try {
    await Promise.race([service.addSessionTask(sessionId, taskId), timeout]);
  } catch {
    // The session service learns the task later or never; the chat goes on either way.
  } finally {
    clearTimeout(timer);
  }
}

/** The messages with the last user message carrying the turn's task as `sessionTaskId`. */
export function withSessionTaskId(messages: UIMessage[], taskId: string): UIMessage[] {
  const index = messages.findLastIndex((message) => message.role === 'user');
  const user = messages[index];
  if (!user || sessionTaskIdOf(user) === taskId) return messages;
  const metadata = metadataOf(user);
  const updated: UIMessage = {
    ...user,
    metadata: { ...metadata, orlune: { ...orluneOf(user), sessionTaskId: taskId } },
  };
  return messages.map((message, at) => (at === index ? updated : message));
}

export type MessageParts = UIMessage['parts'];

/** The earlier answers kept on an assistant message, oldest first. */
export function previousVersionsOf(message: UIMessage): MessageParts[] {
  const versions = metadataOf(message).previousVersions;
  return Array.isArray(versions) ? versions.filter(Array.isArray) : [];
}

/**
 * Before regenerating the last answer: its parts (or its plain `content` as one text part), deeply
 * copied and appended to its earlier versions. Nothing when the last message is not an answer.
 */
export function archiveLastAnswer(messages: UIMessage[]): MessageParts[] | undefined {
  const last = messages.at(-1);
  if (!last || last.role !== 'assistant') return undefined;
  const content = (last as { content?: unknown }).content;
  const parts: MessageParts =
    Array.isArray(last.parts) && last.parts.length > 0
      ? last.parts
      : [{ type: 'text', text: typeof content === 'string' ? content : '' }];
  return [...previousVersionsOf(last), structuredClone(parts)];
}

/**
 * The task of the turn whose answer is regenerated: the `sessionTaskId` of the nearest user message
 * before the last answer.
 */
export function regeneratedTurnTaskId(messages: UIMessage[]): string | undefined {
  const answer = messages.findLastIndex((message) => message.role === 'assistant');
  for (let at = answer - 1; at >= 0; at -= 1) {
    const message = messages[at];
    if (message?.role === 'user') return sessionTaskIdOf(message);
  }
  return undefined;
}

/** Tells the session service that the last turn is answered again; failures are ignored. */
export async function announceRegeneration(
  service: Pick<SessionService, 'regenerateSessionTask'>,
  sessionId: string,
  messages: UIMessage[],
): Promise<void> {
  const taskId = regeneratedTurnTaskId(messages);
  if (!taskId) return;
  try {
    await service.regenerateSessionTask(sessionId, taskId);
  } catch {
    // The answer is regenerated anyway.
  }
}

/** The id of the user message that the last answer answers (the nearest one before it). */
export function answeredTurnId(messages: UIMessage[]): string | undefined {
  const answer = messages.findLastIndex((message) => message.role === 'assistant');
  for (let at = answer - 1; at >= 0; at -= 1) {
    const message = messages[at];
    if (message?.role === 'user') return message.id;
  }
  return undefined;
}

/**
 * The messages with the kept earlier versions on the new answer of the regenerated turn `turnId`
 * (a user message's id): the last message, when it is an answer to that turn. A regeneration that
 * brought no answer leaves every message as it was.
 */
export function withPreviousVersions(
  messages: UIMessage[],
  previousVersions: MessageParts[],
  turnId: string,
): UIMessage[] {
  const answer = messages.at(-1);
  if (answer?.role !== 'assistant' || answeredTurnId(messages) !== turnId) return messages;
  const updated: UIMessage = {
    ...answer,
    metadata: { ...metadataOf(answer), previousVersions },
  };
  return [...messages.slice(0, -1), updated];
}
