// What a chat row shows besides the name: the date it was last updated and its last message.
import type { UIMessage } from 'ai';

const dayAndMonth = new Map<string, Intl.DateTimeFormat>();

/**
 * The day and the month's name in the interface's language ("05 декабря", "December 05"), or
 * "–" when the value is not a date.
 */
export function chatRowDate(updatedTime: string, language: string): string {
  const date = new Date(updatedTime);
  if (updatedTime.trim() === '' || Number.isNaN(date.getTime())) {
    return '–';
  }
  let format = dayAndMonth.get(language);
  if (!format) {
    format = new Intl.DateTimeFormat(language, { day: '2-digit', month: 'long' });
    dayAndMonth.set(language, format);
  }
  return format.format(date);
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
