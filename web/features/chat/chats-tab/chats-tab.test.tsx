// @vitest-environment jsdom
// The agent page's chats tab against an in-memory session service: rows, paging, rename and delete.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { sidebarEn, sidebarRu } from '@/features/sidebar';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import type { SessionRecord, SessionService } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { useChatsQuery } from '../hooks';
import { chatEn, chatRu } from '../translations';
import { AgentChatWorkspaceProvider } from '../workspace';
import { chatRowDate, chatRowPreview } from './chat-row-text';
import { ChatsTab, loadedChats } from './chats-tab';
import { RENAME_BLUR_AFTER_MOUNT_MS } from './use-rename-field';

initTranslations(
  {
    ru: { translation: { ...ru, ...sidebarRu, ...chatRu } },
    en: { translation: { ...en, ...sidebarEn, ...chatEn } },
  },
  'ru',
);

const session = (index: number): SessionRecord => ({
  id: `c${index}`,
  name: `Chat ${index}`,
  description: 'd',
  logoUri: 'l',
  isArchived: false,
  agentId: 'agent-1',
  createdAt: '',
  updatedAt: `2026-12-${String(index).padStart(2, '0')}T10:00:00.000Z`,
  messageAnchors: [],
});

/** A session service holding `count` chats, answering searches a page at a time. */
function pagedService(count: number) {
  const sessions = Array.from({ length: count }, (_, index) => session(index + 1));
  const calls: [string, ...unknown[]][] = [];
  let failUpdate = false;
  const service: SessionService = {
    async searchSessions({ offset, limit }) {
      calls.push(['searchSessions', offset]);
      return { items: sessions.slice(offset, offset + limit), total: sessions.length };
    },
    async createSession() {
      return undefined;
    },
    async getSession(id) {
      return sessions.find((s) => s.id === id);
    },
    async updateSession(id, update) {
      calls.push(['updateSession', id, update.name]);
      if (failUpdate) throw new Error('Service unavailable');
      return {};
    },
    async deleteSession(id) {
      calls.push(['deleteSession', id]);
      sessions.splice(
        sessions.findIndex((s) => s.id === id),
        1,
      );
    },
    async addSessionTask() {},
    async regenerateSessionTask() {
      return {};
    },
  };
  return {
    service,
    calls,
    failUpdates() {
      failUpdate = true;
    },
  };
}

let observed: { callback: IntersectionObserverCallback; target?: Element }[] = [];
let now = 0;

beforeEach(() => {
  observed = [];
  now = 1000;
  vi.spyOn(performance, 'now').mockImplementation(() => now);
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      private readonly entry: { callback: IntersectionObserverCallback; target?: Element };
      constructor(callback: IntersectionObserverCallback) {
        this.entry = { callback };
        observed.push(this.entry);
      }
      observe(target: Element) {
        this.entry.target = target;
      }
      disconnect() {
        observed = observed.filter((entry) => entry !== this.entry);
      }
    },
  );
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function Where() {
  const location = useLocation();
  return <output data-where="">{location.pathname + location.search}</output>;
}

function Tab() {
  const query = useChatsQuery('agent-1');
  return (
    <ChatsTab
      agentId="agent-1"
      chats={loadedChats(query.data, 'https://agent.example')}
      query={query}
    />
  );
}

function renderTab(service: SessionService, path = '/chat?agentId=agent-1') {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={queryClient}>
      <ThemeProvider preference="light" onPreferenceChange={() => {}}>
        <MemoryRouter initialEntries={[path]}>
          <AgentChatWorkspaceProvider service={service}>
            <Tab />
            <Where />
          </AgentChatWorkspaceProvider>
        </MemoryRouter>
      </ThemeProvider>
    </QueryClientProvider>,
  );
}

const rows = () => [...document.querySelectorAll<HTMLElement>('[data-chat-row]')];
function row(index: number): HTMLElement {
  const found = rows()[index];
  if (!found) throw new Error(`no chat row ${index}`);
  return found;
}
const where = () => document.querySelector('[data-where]')?.textContent;

/** Brings the paging marker into view. */
function revealSentinel() {
  const sentinel = observed.find((entry) => entry.target?.matches('[data-paging-sentinel]'));
  expect(sentinel).toBeDefined();
  act(() => {
    sentinel?.callback(
      [{ isIntersecting: true } as IntersectionObserverEntry],
      {} as IntersectionObserver,
    );
  });
}

/** Opens a row's menu from the keyboard, as Shift+F10 on the focused row does. */
function openMenuByKey(target: HTMLElement) {
  target.focus();
  fireEvent.keyDown(target, { key: 'F10', shiftKey: true });
}

async function startRename(target: HTMLElement): Promise<HTMLInputElement> {
  openMenuByKey(target);
  fireEvent.click(await screen.findByRole('menuitem', { name: 'Переименовать' }));
  return within(target).getByPlaceholderText<HTMLInputElement>('Название');
}

describe('chat row texts', () => {
  it.each([
    ['2026-12-05T10:00:00.000Z', 'ru', '05 декабря'],
    ['2026-03-21T10:00:00.000Z', 'ru', '21 марта'],
    ['2026-12-05T10:00:00.000Z', 'en', 'December 05'],
    ['yesterday', 'ru', '–'],
    ['', 'en', '–'],
  ])('the date of %j in %s reads %j', (value, language, shown) => {
    expect(chatRowDate(value, language)).toBe(shown);
  });

  it('previews the last message on one line, without zero-width spaces', () => {
    expect(chatRowPreview([])).toBe('');
    expect(
      chatRowPreview([
        { id: 'u', role: 'user', parts: [{ type: 'text', text: 'first' }] },
        {
          id: 'a',
          role: 'assistant',
          parts: [
            { type: 'text', text: 'Line one\n\nline two\u200b' },
            { type: 'text', text: '\r\nend' },
          ],
        },
      ]),
    ).toBe('Line one line two end');
  });
});

describe('chats tab', () => {
  it('lists the chats in the service order and pages in tens as the end comes into view', async () => {
    const { service, calls } = pagedService(23);
    renderTab(service);
    await waitFor(() => expect(rows()).toHaveLength(10));
    expect(rows()[0]?.textContent).toContain('Chat 1');
    expect(rows()[0]?.textContent).toContain('01 декабря');
    revealSentinel();
    await waitFor(() => expect(rows()).toHaveLength(20));
    revealSentinel();
    await waitFor(() => expect(rows()).toHaveLength(23));
    expect(document.querySelector('[data-paging-sentinel]')).toBeNull();
    expect(calls.filter(([name]) => name === 'searchSessions').map(([, offset]) => offset)).toEqual(
      [0, 10, 20],
    );
  });

  it('is one Tab stop whose rows the arrow keys, Home and End move between', async () => {
    renderTab(pagedService(3).service);
    await waitFor(() => expect(rows()).toHaveLength(3));
    const stops = () => rows().filter((entry) => entry.tabIndex === 0);
    expect(stops()).toEqual([row(0)]);
    row(0).focus();
    for (const [key, expected] of [
      ['ArrowDown', 1],
      ['End', 2],
      ['ArrowDown', 2],
      ['Home', 0],
      ['ArrowUp', 0],
    ] as const) {
      fireEvent.keyDown(document.activeElement ?? document.body, { key });
      expect(document.activeElement).toBe(row(expected));
      expect(stops()).toEqual([row(expected)]);
    }
  });

  it('opens a chat when its row is pressed', async () => {
    renderTab(pagedService(2).service);
    await waitFor(() => expect(rows()).toHaveLength(2));
    fireEvent.click(row(1));
    expect(where()).toBe('/chat?agentId=agent-1&chatId=c2');
  });

  it('renames on Enter, sends nothing for a blank or unchanged name, and gives up on Escape', async () => {
    const { service, calls } = pagedService(1);
    renderTab(service);
    await waitFor(() => expect(rows()).toHaveLength(1));
    const first = row(0);
    const updates = () => calls.filter(([name]) => name === 'updateSession');

    for (const typed of ['   ', ' Chat 1 ']) {
      const field = await startRename(first);
      expect([field.value, field.selectionStart, field.selectionEnd]).toEqual(['Chat 1', 0, 6]);
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.keyDown(field, { key: 'Enter' });
      expect(within(first).queryByPlaceholderText('Название')).toBeNull();
      expect(first.textContent).toContain('Chat 1');
    }

    let field = await startRename(first);
    fireEvent.change(field, { target: { value: 'Something else' } });
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(first.textContent).toContain('Chat 1');
    expect(updates()).toEqual([]);

    field = await startRename(first);
    fireEvent.change(field, { target: { value: '  Trip plans ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(first.textContent).toContain('Trip plans');
    await waitFor(() => expect(updates()).toEqual([['updateSession', 'c1', 'Trip plans']]));
  });

  it('ignores leaving the field at first, then commits on leaving it', async () => {
    const { service, calls } = pagedService(1);
    renderTab(service);
    await waitFor(() => expect(rows()).toHaveLength(1));
    const field = await startRename(row(0));
    fireEvent.change(field, { target: { value: 'Renamed' } });
    fireEvent.blur(field);
    expect(row(0).querySelector('[data-chat-rename]')).toBe(field);

    now += RENAME_BLUR_AFTER_MOUNT_MS;
    fireEvent.blur(field);
    expect(row(0).querySelector('[data-chat-rename]')).toBeNull();
    await waitFor(() =>
      expect(calls.filter(([name]) => name === 'updateSession')).toEqual([
        ['updateSession', 'c1', 'Renamed'],
      ]),
    );
  });

  it('brings the old name back when the rename fails', async () => {
    const { service, failUpdates } = pagedService(1);
    failUpdates();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderTab(service);
    await waitFor(() => expect(rows()).toHaveLength(1));
    const field = await startRename(row(0));
    fireEvent.change(field, { target: { value: 'Doomed' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(row(0).textContent).toContain('Doomed');
    await waitFor(() => expect(row(0).textContent).toContain('Chat 1'));
  });

  it('deletes after asking, and leaves the deleted chat for the agent page', async () => {
    const { service, calls } = pagedService(2);
    renderTab(service, '/chat?agentId=agent-1&chatId=c2');
    await waitFor(() => expect(rows()).toHaveLength(2));

    fireEvent.click(row(1).querySelector('[data-chat-row-more]') as HTMLElement);
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Удалить' }));
    expect(screen.getByText('Удалить чат?')).toBeTruthy();
    expect(
      screen.getByText('Это действие нельзя отменить. Все сообщения будут удалены навсегда.'),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Отмена' }));
    await waitFor(() => expect(screen.queryByText('Удалить чат?')).toBeNull());
    expect(calls.some(([name]) => name === 'deleteSession')).toBe(false);

    fireEvent.click(row(1).querySelector('[data-chat-row-more]') as HTMLElement);
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Удалить' }));
    fireEvent.click(screen.getByRole('button', { name: 'Удалить' }));
    await waitFor(() => expect(where()).toBe('/chat?agentId=agent-1'));
    expect(calls.filter(([name]) => name === 'deleteSession')).toEqual([['deleteSession', 'c2']]);
    expect(screen.queryByText('Удалить чат?')).toBeNull();
    await waitFor(() => expect(rows()).toHaveLength(1));
  });
});
