// What a chat row shows besides the name: the date it was last updated and its last message.
import type { UIMessage } from 'ai';

const DAY_AND_MONTH = new Intl.DateTimeFormat('ru-RU', { day: '2-digit', month: 'long' });

/** The day and the month's name ("05 декабря"), or "–" when the value is not a date. */
export function chatRowDate(updatedTime: string): string {
  const date = new Date(updatedTime);
  return updatedTime.trim() === '' || Number.isNaN(date.getTime())
    ? '–'
    : DAY_AND_MONTH.format(date);
}

/** The text of the last loaded message, on one line; empty when nothing is loaded. */
export function chatRowPreview(messages: readonly UIMessage[]): string {
  const last = messages[messages.length - 1];
  if (!last) return '';
  return last.parts
    .map((part) => (part.type === 'text' ? part.text : ''))
    .join('')
    .replace(/\u200b/g, '')
    .replace(/\s*[\r\n]+\s*/g, ' ')
    .trim();
}
