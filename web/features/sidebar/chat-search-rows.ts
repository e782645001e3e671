import type { SessionRecord } from '@/lib/sessions';

export interface ChatSearchRow {
  href: string;
  name: string;
  /** Milliseconds of the last update, else of the creation; 0 without either. */
  sortMs: number;
  /** The local midnight of `sortMs`; -1 without a date. */
  sectionKey: number;
}

export type SectionTitle =
  | { kind: 'today' }
  | { kind: 'yesterday' }
  | { kind: 'unknownDate' }
  | { kind: 'date'; text: string };

export interface ChatSearchSection {
  key: number;
  title: SectionTitle;
  rows: ChatSearchRow[];
}

export const UNKNOWN_DATE_KEY = -1;

/** The route of a cloud chat; a local one lives under "/local-chat". */
export function chatHref(agentId: string, chatId: string, local = false): string {
  const path = local ? '/local-chat' : '/chat';
  return `${path}?agentId=${encodeURIComponent(agentId)}&chatId=${encodeURIComponent(chatId)}`;
}

function timeOf(text: string): number {
  if (text.trim() === '') return Number.NaN;
  return Date.parse(text);
}

export function localMidnight(ms: number): number {
  const day = new Date(ms);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

export function toChatSearchRow(
  session: Pick<SessionRecord, 'id' | 'agentId' | 'name' | 'updatedAt' | 'createdAt'>,
): ChatSearchRow {
  const updated = timeOf(session.updatedAt);
  const created = timeOf(session.createdAt);
  const time = Number.isFinite(updated) ? updated : Number.isFinite(created) ? created : 0;
  return {
    href: chatHref(session.agentId, session.id),
    name: session.name,
    sortMs: time,
    sectionKey: time === 0 ? UNKNOWN_DATE_KEY : localMidnight(time),
  };
}

const MONTHS = {
  // Day and month read "14 декабря": the genitive case.
  ru: [
    'января',
    'февраля',
    'марта',
    'апреля',
    'мая',
    'июня',
    'июля',
    'августа',
    'сентября',
    'октября',
    'ноября',
    'декабря',
  ],
  en: [
    'January',
    'February',
    'March',
    'April',
    'May',
    'June',
    'July',
    'August',
    'September',
    'October',
    'November',
    'December',
  ],
} as const;

export type DateLanguage = keyof typeof MONTHS;

/** Day and full month name; the year too when it is not the current one. */
export function sectionDate(midnight: number, now: Date, language: DateLanguage): string {
  const day = new Date(midnight);
  const text = `${day.getDate()} ${MONTHS[language][day.getMonth()]}`;
  return day.getFullYear() === now.getFullYear() ? text : `${text} ${day.getFullYear()}`;
}

/**
 * Rows of every session with an id and an agent, newest first, grouped by local day with the
 * newest day first and the undated ones last.
 */
export function chatSearchSections(
  sessions: readonly Pick<SessionRecord, 'id' | 'agentId' | 'name' | 'updatedAt' | 'createdAt'>[],
  now: Date,
  language: DateLanguage,
): ChatSearchSection[] {
  const rows = sessions
    .filter((session) => session.id !== '' && session.agentId !== '')
    .map(toChatSearchRow)
    .sort((a, b) => b.sortMs - a.sortMs);
  const today = localMidnight(now.getTime());
  const dayBefore = new Date(today);
  dayBefore.setDate(dayBefore.getDate() - 1);
  const yesterday = dayBefore.getTime();

  const sections = new Map<number, ChatSearchSection>();
  for (const row of rows) {
    let section = sections.get(row.sectionKey);
    if (!section) {
      const title: SectionTitle =
        row.sectionKey === UNKNOWN_DATE_KEY
          ? { kind: 'unknownDate' }
          : row.sectionKey === today
            ? { kind: 'today' }
            : row.sectionKey === yesterday
              ? { kind: 'yesterday' }
              : { kind: 'date', text: sectionDate(row.sectionKey, now, language) };
      section = { key: row.sectionKey, title, rows: [] };
      sections.set(row.sectionKey, section);
    }
    section.rows.push(row);
  }
  // Undated rows sort last already (0 is the smallest time), and so does their group.
  return [...sections.values()].sort((a, b) =>
    a.key === UNKNOWN_DATE_KEY ? 1 : b.key === UNKNOWN_DATE_KEY ? -1 : b.key - a.key,
  );
}
