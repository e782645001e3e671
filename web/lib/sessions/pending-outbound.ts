// The first message of a chat created from the agent page, handed to the new chat's screen through
// the page's session storage.

export const PENDING_OUTBOUND_PREFIX = 'chat-pending-outbound:';

const ZERO_WIDTH_SPACE = '\u200B';

export interface PendingAttachment {
  localPath: string;
  name: string;
  kind: 'image' | 'file';
}

export interface PendingOutbound {
  text: string;
  attachments?: PendingAttachment[] | undefined;
}

export function pendingOutboundKey(chatId: string): string {
  return `${PENDING_OUTBOUND_PREFIX}${chatId}`;
}

/** The stored text: the message text alone, or the JSON text of the message with attachments. */
export function encodePendingOutbound(message: PendingOutbound): string {
  const attachments = message.attachments ?? [];
  if (attachments.length === 0) return message.text;
  return JSON.stringify({
    text: message.text === '' ? ZERO_WIDTH_SPACE : message.text,
    attachments,
  });
}

function isAttachment(value: unknown): value is PendingAttachment {
  if (typeof value !== 'object' || value === null) return false;
  const entry = value as Record<string, unknown>;
  return (
    typeof entry.localPath === 'string' &&
    typeof entry.name === 'string' &&
    (entry.kind === 'image' || entry.kind === 'file')
  );
}

/** A stored value: JSON with a `text` member when it is one, else plain text. */
export function parsePendingOutbound(value: string): PendingOutbound {
  let parsed: unknown;
  try {
    parsed = JSON.parse(value);
  } catch {
    return { text: value };
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed))
    return { text: value };
  const record = parsed as Record<string, unknown>;
  if (typeof record.text !== 'string') return { text: value };
  const attachments = Array.isArray(record.attachments)
    ? record.attachments.filter(isAttachment)
    : [];
  return attachments.length > 0 ? { text: record.text, attachments } : { text: record.text };
}

type PendingStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** Keeps the message for the new chat's screen; a failing storage is ignored. */
export function storePendingOutbound(
  storage: PendingStorage | undefined,
  chatId: string,
  message: PendingOutbound,
): void {
  try {
    storage?.setItem(pendingOutboundKey(chatId), encodePendingOutbound(message));
  } catch {
    // The message is handed over directly as well.
  }
}

/** Takes the chat's pending message out of the storage, once. */
export function takePendingOutbound(
  storage: PendingStorage | undefined,
  chatId: string,
): PendingOutbound | undefined {
  try {
    const value = storage?.getItem(pendingOutboundKey(chatId));
    if (value === null || value === undefined) return undefined;
    storage?.removeItem(pendingOutboundKey(chatId));
    return parsePendingOutbound(value);
  } catch {
    return undefined;
  }
}
