// @vitest-environment jsdom
import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { agentsEn, agentsRu, agentsService } from '@/features/agents';
import { AUTH_SESSION_QUERY_KEY } from '@/lib/auth';
import { installFakeShell } from '@/lib/bridge/testing/fake-shell';
import { initTranslations } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';
import { createQueryClient } from '@/lib/query/query-client';
import { sessionKeys, sessionService, type SessionRecord } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { MainFrame } from './main-frame';
import { SidebarLayoutProvider } from '@/components/sidebar-layout';
import { sidebarEn, sidebarRu } from './translations';

initTranslations(
  {
    ru: { translation: { ...sharedRu, ...agentsRu, ...sidebarRu } },
    en: { translation: { ...sharedEn, ...agentsEn, ...sidebarEn } },
  },
  'en',
);

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const session = (id: string, agentId: string, name: string): SessionRecord => ({
  id,
  agentId,
  name,
  description: '',
  logoUri: '',
  isArchived: false,
  createdAt: '',
  updatedAt: '',
  messageAnchors: [],
});

function Where() {
  const location = useLocation();
  return <output data-where="">{location.pathname + location.search}</output>;
}

function frame(path: string, agentCount: number) {
  const queryClient = createQueryClient();
  const agents = Array.from({ length: agentCount }, (_, index) => ({
    id: `a${index + 1}`,
    name: `Agent ${index + 1}`,
    description: '',
  }));
  queryClient.setQueryData(['GET_USER_AGENTS', 'PARAMS={"limit":5,"offset":0}'], {
    pages: [{ data: agents, received: agents.length, total: agents.length }],
    pageParams: [0],
  });
  queryClient.setQueryData(sessionKeys.search(''), {
    items: [session('c7', 'a1', 'Plans'), session('c 8', 'a/2', 'Odd ids'), session('', 'a1', 'x')],
    total: 3,
  });
  queryClient.setQueryData([AUTH_SESSION_QUERY_KEY], {
    isAuthenticated: true,
    profile: { email: 'demo@orlune.test' },
    tokenData: null,
  });
  const view = render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <SidebarLayoutProvider>
          <MemoryRouter initialEntries={[path]}>
            <Routes>
              <Route path="*" element={<MainFrame profile={<output data-profile-slot="" />} />} />
            </Routes>
            <Where />
          </MemoryRouter>
        </SidebarLayoutProvider>
      </QueryClientProvider>
    </ThemeProvider>,
  );
  const items = () =>
    // Rows on their way out (a 100 ms fade) no longer count as listed.
    [...view.container.querySelectorAll<HTMLElement>('aside [data-item]')]
      .filter((item) => item.closest('[data-row-leaving]') === null)
      .map((item) => item.dataset.item);
  const selected = () =>
    [...view.container.querySelectorAll<HTMLElement>('aside [data-selected="true"]')].map(
      (item) => item.dataset.item,
    );
  const item = (id: string) =>
    view.container.querySelector<HTMLElement>(`aside [data-item="${id}"]`) as HTMLElement;
  return { ...view, items, selected, item };
}

describe('navigation sidebar', () => {
  it.each([
    ['/chat?agentId=a1&chatId=c7', ['/chat?agentId=a1&chatId=c7']],
    ['/', ['/']],
    ['/settings/decoration', []],
    ['/chat?agentId=a1', ['/chat?agentId=a1']],
  ])('selects by the route key of %s', (path, expected) => {
    expect(frame(path, 3).selected()).toEqual(expected);
  });

  it('puts the profile slot it is given at the foot of the sidebar', () => {
    const view = frame('/', 3);
    const panel = view.container.querySelector('aside > div');
    expect(panel?.lastElementChild?.matches('[data-profile-slot]')).toBe(true);
  });

  it('offers no "show more" for three agents, and lists chats with encoded ids', () => {
    const view = frame('/', 3);
    expect(view.items()).toEqual([
      '/',
      '/chat?agentId=a1',
      '/chat?agentId=a2',
      '/chat?agentId=a3',
      '/chat?agentId=a1&chatId=c7',
      '/chat?agentId=a%2F2&chatId=c%208',
    ]);
  });

  it('folds seven agents to five with "show more" and unfolds them with "show less"', () => {
    const view = frame('/', 7);
    const agentIds = (count: number) =>
      Array.from({ length: count }, (_, index) => `/chat?agentId=a${index + 1}`);
    const chats = ['/chat?agentId=a1&chatId=c7', '/chat?agentId=a%2F2&chatId=c%208'];
    const folded = ['/', ...agentIds(5), 'show-more', ...chats];
    expect(view.items()).toEqual(folded);
    act(() => fireEvent.click(view.item('show-more')));
    expect(view.items()).toEqual(['/', ...agentIds(7), 'show-less', 'show-more', ...chats]);
    expect(view.item('show-more').textContent).toBe('Hide');
    act(() => fireEvent.click(view.item('show-less')));
    expect(view.items()).toEqual(folded);
  });

  it('shows five of twelve agents while folded', () => {
    const view = frame('/', 12);
    expect(
      view.items().filter((id) => id?.startsWith('/chat?agentId=a') && !id.includes('chatId')),
    ).toHaveLength(5);
  });

  it('navigates to a pressed chat and sends nothing when its deletion is declined', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    const remove = vi.spyOn(sessionService, 'deleteSession');
    const view = frame('/', 3);
    act(() => fireEvent.click(view.item('/chat?agentId=a1&chatId=c7')));
    expect(view.container.querySelector('[data-where]')?.textContent).toBe(
      '/chat?agentId=a1&chatId=c7',
    );
    act(() =>
      fireEvent.click(
        view
          .item('/chat?agentId=a1&chatId=c7')
          .querySelector('[data-menu-button] [data-row-more]') as HTMLElement,
      ),
    );
    const entry = document.querySelector<HTMLElement>('[role="menuitem"]') as HTMLElement;
    expect(entry.textContent).toBe('Delete');
    act(() => fireEvent.click(entry));
    await waitFor(() =>
      expect(confirm).toHaveBeenCalledWith(
        'Delete chat?\n\nChat "Plans" and its history will be permanently removed.',
      ),
    );
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(remove).not.toHaveBeenCalled();
  });
});

describe('shortcuts of the frame', () => {
  const where = (view: ReturnType<typeof frame>) =>
    view.container.querySelector('[data-where]')?.textContent;
  const searchOpen = () =>
    document.querySelector('[role="dialog"][aria-label="Chat search"]')?.getAttribute('data-state');

  it('opens the chat search with Ctrl+K and the settings with Ctrl+, from anywhere', () => {
    const view = frame('/', 3);
    const field = document.body.appendChild(document.createElement('input'));
    try {
      act(() => fireEvent.keyDown(field, { key: ',', code: 'Comma', ctrlKey: true }));
      expect(where(view)).toBe('/settings');
      act(() => fireEvent.keyDown(field, { key: 'k', code: 'KeyK', ctrlKey: true }));
      expect(searchOpen()).toBe('open');
    } finally {
      field.remove();
    }
  });

  it('leaves a plain K to what is typed', () => {
    frame('/', 3);
    act(() => fireEvent.keyDown(document.body, { key: 'k', code: 'KeyK' }));
    expect(searchOpen()).not.toBe('open');
  });
});

describe('deleting an agent from the sidebar', () => {
  const question =
    'Delete agent?\n\nAgent "Agent 2" and all its chats will be permanently removed.';

  /**
   * Opens the second agent's menu from the keyboard and chooses Delete; resolves once the answer
   * was asked for.
   */
  async function chooseDelete(view: ReturnType<typeof frame>, asked: () => boolean) {
    act(() => fireEvent.keyDown(view.item('/chat?agentId=a2'), { key: 'F10', shiftKey: true }));
    const entry = document.querySelector<HTMLElement>('[role="menuitem"]') as HTMLElement;
    expect(entry.textContent).toBe('Delete');
    act(() => fireEvent.click(entry));
    await waitFor(() => expect(asked()).toBe(true));
    // What follows the answer runs in the same turn of the page's work; let it run.
    await new Promise((resolve) => setTimeout(resolve, 20));
  }

  function answerInBrowser(answer: boolean) {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(answer);
    return {
      asked: () => confirm.mock.calls.some(([text]) => text === question),
      cleanup: () => {},
    };
  }

  function answerInShell(answer: boolean) {
    const shell = installFakeShell();
    shell.answer('dialog.ask', () => answer);
    return {
      asked: () =>
        shell.calls.some(
          (call) =>
            call.cmd === 'dialog.ask' &&
            call.args.title === 'Delete agent?' &&
            call.args.message === 'Agent "Agent 2" and all its chats will be permanently removed.',
        ),
      cleanup: () => shell.remove(),
    };
  }

  it.each([
    ['in the browser', answerInBrowser],
    ['in the shell', answerInShell],
  ])('deletes nothing when the answer %s is no', async (_where, answerWith) => {
    const remove = vi.spyOn(agentsService, 'deleteAgent').mockResolvedValue(undefined);
    const answer = answerWith(false);
    try {
      const view = frame('/', 3);
      await chooseDelete(view, answer.asked);
      expect(remove).not.toHaveBeenCalled();
      expect(view.items()).toContain('/chat?agentId=a2');
    } finally {
      answer.cleanup();
    }
  });

  it('deletes that agent when the answer is yes', async () => {
    const remove = vi.spyOn(agentsService, 'deleteAgent').mockResolvedValue(undefined);
    const answer = answerInBrowser(true);
    await chooseDelete(frame('/', 3), answer.asked);
    expect(remove.mock.calls).toEqual([['a2']]);
  });
});

describe('the chat search dialog', () => {
  const dialog = () => document.querySelector('[data-chat-search-backdrop]');
  const rows = () =>
    [...document.querySelectorAll('[data-chat-search-row]')].map((row) => row.textContent);

  async function openSearch() {
    const view = frame('/', 3);
    act(() =>
      fireEvent.click(view.container.querySelector('[data-chat-search-entry]') as HTMLElement),
    );
    await waitFor(() => expect(dialog()).not.toBeNull());
    return view;
  }

  it('asks for the typed text, groups the answer under today and opens the chosen chat once hidden', async () => {
    const weekly = {
      ...session('c9', 'a3', 'Weekly planning'),
      updatedAt: new Date().toISOString(),
    };
    const asked = vi
      .spyOn(sessionService, 'searchSessions')
      .mockImplementation(async ({ search }) =>
        search === 'weekly' ? { items: [weekly], total: 1 } : { items: [], total: 0 },
      );
    const view = await openSearch();
    fireEvent.change(document.querySelector('[role="dialog"] input') as HTMLElement, {
      target: { value: 'weekly' },
    });
    await waitFor(() => expect(rows()).toEqual(['Weekly planning']));
    expect(asked.mock.calls.map(([params]) => params)).toEqual([
      { offset: 0, limit: 100, search: 'weekly' },
    ]);
    expect(document.querySelector('[data-chat-search-section] h3')?.textContent).toBe('Today');

    act(() => fireEvent.click(document.querySelector('[data-chat-search-row]') as HTMLElement));
    expect(document.querySelector('[role="dialog"]')?.getAttribute('data-state')).toBe('closed');
    await waitFor(() =>
      expect(view.container.querySelector('[data-where]')?.textContent).toBe(
        '/chat?agentId=a3&chatId=c9',
      ),
    );
    expect(dialog()).toBeNull();
  });

  it.each([
    [
      'the Escape key',
      () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' }),
    ],
    [
      'a press on the backdrop',
      () => fireEvent.click(document.querySelector('[data-chat-search-backdrop]') as HTMLElement),
    ],
  ])('closes on %s without opening a chat', async (_how, close) => {
    const view = await openSearch();
    expect(rows()).toEqual(['Plans', 'Odd ids']);
    act(close);
    await waitFor(() => expect(dialog()).toBeNull());
    expect(view.container.querySelector('[data-where]')?.textContent).toBe('/');
  });
});

describe('the arrow keys in the sidebar and in the chat search results', () => {
  const entries = (root: ParentNode) =>
    [...root.querySelectorAll<HTMLElement>('[data-roving-item]')].filter(
      (entry) => entry.closest('[inert]') === null,
    );
  const stops = (root: ParentNode) => entries(root).filter((entry) => entry.tabIndex === 0);

  const lists: Array<[string, () => Promise<ParentNode>]> = [
    ['the sidebar', async () => frame('/', 3).container.querySelector('nav') as HTMLElement],
    [
      'the chat search results',
      async () => {
        const found = ['Plans', 'Budget', 'Trips'].map((name, index) => ({
          ...session(`s${index}`, 'a1', name),
          updatedAt: new Date().toISOString(),
        }));
        vi.spyOn(sessionService, 'searchSessions').mockResolvedValue({ items: found, total: 3 });
        const view = frame('/', 3);
        act(() =>
          fireEvent.click(view.container.querySelector('[data-chat-search-entry]') as HTMLElement),
        );
        await waitFor(() => expect(document.querySelector('[role="dialog"] input')).not.toBeNull());
        fireEvent.change(document.querySelector('[role="dialog"] input') as HTMLElement, {
          target: { value: 'p' },
        });
        await waitFor(() =>
          expect(document.querySelectorAll('[data-chat-search-row]')).toHaveLength(3),
        );
        return document.querySelector('[role="dialog"]') as HTMLElement;
      },
    ],
  ];
  // Where the focus starts and goes, by position: the first, the second, or the last entry.
  const keys: Array<[string, 'first' | 'second' | 'last', 'first' | 'second' | 'last']> = [
    ['ArrowDown', 'first', 'second'],
    ['ArrowUp', 'second', 'first'],
    ['ArrowUp', 'first', 'first'],
    ['ArrowDown', 'last', 'last'],
    ['End', 'first', 'last'],
    ['Home', 'last', 'first'],
  ];
  const at = (list: HTMLElement[], place: 'first' | 'second' | 'last') =>
    place === 'first' ? list[0] : place === 'second' ? list[1] : list.at(-1);

  it.each(lists.flatMap(([name, open]) => keys.map((key) => [name, ...key, open] as const)))(
    'in %s, %s from the %s entry goes to the %s',
    async (_name, key, from, to, open) => {
      const root = await open();
      const list = entries(root);
      expect(list.length).toBeGreaterThan(2);
      act(() => at(list, from)?.focus());
      act(() => fireEvent.keyDown(document.activeElement as HTMLElement, { key }));
      expect(document.activeElement).toBe(at(list, to));
      expect(stops(root)).toEqual([at(list, to)]);
    },
  );

  it.each(lists)('%s is one Tab stop, the entry focused last', async (_name, open) => {
    const root = await open();
    const list = entries(root);
    expect(stops(root)).toEqual([list[0]]);
    act(() => list[0]?.focus());
    act(() => fireEvent.keyDown(list[0] as HTMLElement, { key: 'ArrowDown' }));
    act(() => fireEvent.keyDown(list[1] as HTMLElement, { key: 'ArrowDown' }));
    act(() => (document.activeElement as HTMLElement).blur());
    expect(stops(root)).toEqual([list[2]]);
  });

  it('opens a sidebar row with Enter and still opens its menu with Shift+F10', async () => {
    const view = frame('/', 3);
    const chat = view.item('/chat?agentId=a1&chatId=c7');
    act(() => chat.focus());
    act(() => fireEvent.keyDown(chat, { key: 'Enter' }));
    expect(view.container.querySelector('[data-where]')?.textContent).toBe(
      '/chat?agentId=a1&chatId=c7',
    );

    act(() => fireEvent.keyDown(chat, { key: 'F10', shiftKey: true }));
    await waitFor(() => expect(document.activeElement?.getAttribute('role')).toBe('menuitem'));
    // The menu's own arrow keys do not move the list behind it.
    act(() => fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'ArrowDown' }));
    expect(document.activeElement?.getAttribute('role')).toBe('menuitem');
    act(() => fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Escape' }));
    await waitFor(() => expect(document.activeElement).toBe(chat));
  });

  it('goes from the chat search field down to the first result', async () => {
    const root = await lists[1]?.[1]();
    const field = document.querySelector('[role="dialog"] input') as HTMLElement;
    act(() => field.focus());
    act(() => fireEvent.keyDown(field, { key: 'ArrowDown' }));
    expect(document.activeElement).toBe(entries(root as ParentNode)[0]);
  });
});
