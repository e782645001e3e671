// The chat's messages after a request: the error of a failed request kept on the last answer, and
// a resumed reply drawn as the continuation of the answer it resumes.
import type { UIMessage } from 'ai';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function withoutRequestError(message: UIMessage): UIMessage {
  const metadata = isRecord(message.metadata) ? message.metadata : {};
  if (!isRecord(metadata.orlune) || !('requestError' in metadata.orlune)) return message;
  const orlune = { ...metadata.orlune };
  delete orlune.requestError;
  return { ...message, metadata: { ...metadata, orlune } };
}

/**
 * The messages after a request: a failure's text recorded as `requestError` on the last answer, or,
 * after a success, no `requestError` left on any message (a failed answer that is no longer the
 * last one loses its error too).
 */
export function withRequestError(messages: UIMessage[], error: string | undefined): UIMessage[] {
  if (error === undefined) {
    const cleared = messages.map(withoutRequestError);
    return cleared.every((message, at) => message === messages[at]) ? messages : cleared;
  }
  const index = messages.findLastIndex((message) => message.role === 'assistant');
  const answer = messages[index];
  if (!answer) return messages;
  const metadata = isRecord(answer.metadata) ? answer.metadata : {};
  const orlune = isRecord(metadata.orlune) ? metadata.orlune : {};
  const updated = {
    ...answer,
    metadata: { ...metadata, orlune: { ...orlune, requestError: error } },
  };
  return messages.map((message, at) => (at === index ? updated : message));
}

/** Metadata merged the way the chat controller merges a reply's: objects key by key, the rest replaced. */
function mergeMetadata(base: unknown, update: unknown): unknown {
  if (update === undefined) return base;
  if (!isRecord(base) || !isRecord(update)) return update;
  const merged: Record<string, unknown> = { ...base };
  for (const [key, value] of Object.entries(update)) merged[key] = mergeMetadata(base[key], value);
  return merged;
}

type Parts = UIMessage['parts'];

function textOfKind(parts: Parts, type: 'reasoning' | 'text'): string {
  return parts
    .map((part) => (part.type === type ? part.text : ''))
    .join('')
    .trim();
}

/**
 * The parts of the answer a resumed reply continues, without those the reply replays: an agent
 * that is resubscribed to sends the thinking and text so far again, so when the resumed reply's
 * thinking (or text) begins with what the answer read before holds, the answer's copy goes.
 */
function withoutReplayed(continued: Parts, resumed: Parts): Parts {
  const replayed = (['reasoning', 'text'] as const).filter((type) => {
    const before = textOfKind(continued, type);
    return before !== '' && textOfKind(resumed, type).startsWith(before);
  });
  if (replayed.length === 0) return continued;
  return continued.filter(
    (part) => !(part.type === 'reasoning' || part.type === 'text') || !replayed.includes(part.type),
  );
}

/**
 * The messages with a resumed reply added to the agent's message it continues. The chat controller
 * builds the reply of a resumed stream as a message of its own; when that message (the last one,
 * not among the `known` messages from before the resumption) follows a known agent message, its
 * parts are added after that message's parts (less what it replays) and its metadata over that
 * message's.
 */
export function withResumedReply(
  messages: UIMessage[],
  known: ReadonlySet<string> | undefined,
): UIMessage[] {
  const resumed = messages.at(-1);
  const continued = messages.at(-2);
  if (!known || !resumed || !continued) return messages;
  if (resumed.role !== 'assistant' || known.has(resumed.id)) return messages;
  if (continued.role !== 'assistant' || !known.has(continued.id)) return messages;
  const merged: UIMessage = {
    ...continued,
    parts: [...withoutReplayed(continued.parts, resumed.parts), ...resumed.parts],
    metadata: mergeMetadata(continued.metadata, resumed.metadata),
  };
  return [...messages.slice(0, -2), merged];
}
