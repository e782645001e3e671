// A new chat's first message, carried to its screen in the route state as well as in session
// storage (which may refuse to keep it).
import { encodePendingOutbound, parsePendingOutbound, type PendingOutbound } from '@/lib/sessions';

const HANDED_OVER = 'handedOverFirstMessage';

/** The route state that carries a new chat's first message to its screen. */
export function handOverState(chatId: string, message: PendingOutbound) {
  return { [HANDED_OVER]: { chatId, message: encodePendingOutbound(message) } };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/** The first message the route state hands to the chat `chatId`, when it carries a valid one. */
export function handedOverMessage(state: unknown, chatId: string): PendingOutbound | undefined {
  if (!isRecord(state) || chatId === '') return undefined;
  const entry = state[HANDED_OVER];
  if (!isRecord(entry)) return undefined;
  const { chatId: target, message } = entry;
  if (target !== chatId || typeof message !== 'string') return undefined;
  return parsePendingOutbound(message);
}
