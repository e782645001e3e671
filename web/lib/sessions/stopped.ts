// Answers the user stopped. The answer carries the mark in its `orlune` metadata (saved with the
// chat like the rest of it); a task read back in the state "canceled" is marked the same way. The
// tasks stopped during this page's life are remembered, so that a chat reopened while the agent
// (which did not confirm the cancel) still works on one shows it stopped instead of following it.
import type { UIMessage } from 'ai';
import { freshId } from '../a2a/ids';
import { isRecord } from './records';

/** How many stopped tasks the page remembers; the oldest are forgotten first. */
export const REMEMBERED_STOPPED_TASKS = 500;

const stoppedTasks = new Set<string>();

export interface StoppedAnswer {
  stopped: boolean;
  /** Why the agent did not confirm the stop; empty when it did, or was not asked. */
  notConfirmed: string;
}

function orluneOf(message: UIMessage): Record<string, unknown> {
  const metadata = isRecord(message.metadata) ? message.metadata : {};
  return isRecord(metadata.orlune) ? metadata.orlune : {};
}

function withOrlune(message: UIMessage, update: Record<string, unknown>): UIMessage {
  const metadata = isRecord(message.metadata) ? message.metadata : {};
  return { ...message, metadata: { ...metadata, orlune: { ...orluneOf(message), ...update } } };
}

export function stoppedAnswerOf(message: UIMessage): StoppedAnswer {
  const orlune = orluneOf(message);
  const notConfirmed = orlune.stopNotConfirmed;
  return {
    stopped: orlune.stopped === true,
    notConfirmed: typeof notConfirmed === 'string' ? notConfirmed.trim() : '',
  };
}

/**
 * The messages with the answer of the last turn marked stopped: the last message when it is the
 * agent's, else a new empty answer after the user's message (stopped before anything arrived).
 */
export function withStoppedAnswer(messages: UIMessage[]): UIMessage[] {
  const last = messages.at(-1);
  if (last?.role === 'assistant') {
    return [...messages.slice(0, -1), withOrlune(last, { stopped: true })];
  }
  const answer: UIMessage = {
    id: freshId(),
    role: 'assistant',
    parts: [],
    metadata: { orlune: { stopped: true } },
  };
  return [...messages, answer];
}

/** The messages with the stopped answer `messageId` noting that the agent did not confirm. */
export function withStopNotConfirmed(
  messages: UIMessage[],
  messageId: string,
  reason: string,
): UIMessage[] {
  return messages.map((message) =>
    message.id === messageId
      ? withOrlune(message, { stopped: true, stopNotConfirmed: reason })
      : message,
  );
}

export function rememberStoppedTask(taskId: string): void {
  stoppedTasks.delete(taskId);
  stoppedTasks.add(taskId);
  for (const oldest of stoppedTasks) {
    if (stoppedTasks.size <= REMEMBERED_STOPPED_TASKS) break;
    stoppedTasks.delete(oldest);
  }
}

export function wasStoppedHere(taskId: string): boolean {
  return stoppedTasks.has(taskId);
}
