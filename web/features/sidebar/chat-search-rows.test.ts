import { describe, expect, it } from 'vitest';
import { chatHref, chatSearchSections, sectionDate, toChatSearchRow } from './chat-search-rows';

const session = (id: string, updatedAt: string, createdAt = '', agentId = 'agent') => ({
  id,
  agentId,
  name: `chat ${id}`,
  updatedAt,
  createdAt,
});

// Local times: the grouping works in the user's own day.
const local = (y: number, m: number, d: number, h = 12, min = 0) =>
  new Date(y, m - 1, d, h, min).toISOString();

describe('chat search rows', () => {
  it('link to the chat with both ids encoded, and date by the update, else the creation', () => {
    expect(chatHref('a/1', 'c 7')).toBe('/chat?agentId=a%2F1&chatId=c%207');
    expect(chatHref('a1', 'c7', true)).toBe('/local-chat?agentId=a1&chatId=c7');
    expect(
      toChatSearchRow(session('x', '2026-03-01T10:00:00Z', '2026-01-01T10:00:00Z')).sortMs,
    ).toBe(Date.parse('2026-03-01T10:00:00Z'));
    expect(toChatSearchRow(session('x', 'garbage', '2026-01-01T10:00:00Z')).sortMs).toBe(
      Date.parse('2026-01-01T10:00:00Z'),
    );
    expect(toChatSearchRow(session('x', '', ''))).toMatchObject({ sortMs: 0, sectionKey: -1 });
  });

  it('group by local day: today, yesterday at 23:59, other days of this year and of others, no date last', () => {
    const now = new Date(2026, 11, 15, 9, 30);
    const sections = chatSearchSections(
      [
        session('undated', '', ''),
        session('old', local(2025, 12, 14, 8)),
        session('late-yesterday', local(2026, 12, 14, 23, 59)),
        session('today-early', local(2026, 12, 15, 0, 1)),
        session('today-later', local(2026, 12, 15, 9)),
        session('march', '', local(2026, 3, 8)),
        session('no-agent', local(2026, 12, 15, 9), '', ''),
        session('', local(2026, 12, 15, 9)),
      ],
      now,
      'ru',
    );
    expect(sections.map((section) => [section.title, section.rows.map((row) => row.name)])).toEqual(
      [
        [{ kind: 'today' }, ['chat today-later', 'chat today-early']],
        [{ kind: 'yesterday' }, ['chat late-yesterday']],
        [{ kind: 'date', text: '8 марта' }, ['chat march']],
        [{ kind: 'date', text: '14 декабря 2025' }, ['chat old']],
        [{ kind: 'unknownDate' }, ['chat undated']],
      ],
    );
  });

  it('name the day and month in English too', () => {
    const now = new Date(2026, 11, 15);
    expect(sectionDate(new Date(2026, 11, 14).getTime(), now, 'en')).toBe('14 December');
    expect(sectionDate(new Date(2024, 0, 1).getTime(), now, 'en')).toBe('1 January 2024');
    expect(sectionDate(new Date(2026, 4, 9).getTime(), now, 'ru')).toBe('9 мая');
  });

  it('count the day before a spring-forward night as yesterday', () => {
    const now = new Date(2026, 2, 30, 12);
    const sections = chatSearchSections([session('a', local(2026, 3, 29, 23, 59))], now, 'en');
    expect(sections[0]?.title).toEqual({ kind: 'yesterday' });
  });
});
