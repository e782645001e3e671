import { QueryClient } from '@tanstack/react-query';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createLocalChatStore } from './chat-store';
import {
  createChatListRefresher,
  createSessionMutations,
  createSessionQueries,
  nextPageOffset,
  renamedName,
  sessionKeys,
} from './queries';
import type { SessionRecord } from './records';
import { memorySessionService } from './testing/memory-session-service';

const session = (id: string, extra: Partial<SessionRecord> = {}): SessionRecord => ({
  id,
  name: `chat ${id}`,
  description: 'kept description',
  logoUri: 'kept-logo.png',
  isArchived: true,
  agentId: 'agent',
  createdAt: '',
  updatedAt: '',
  messageAnchors: [],
  ...extra,
});

const localStore = () =>
  createLocalChatStore({ read: async () => '[]', write: async () => undefined });

afterEach(() => {
  vi.useRealTimers();
});

describe('nextPageOffset', () => {
  it.each([
    ['after the first page of 25', { items: 10, total: 25 }, [10], 10],
    ['after two pages of 25', { items: 10, total: 25 }, [10, 10], 20],
    ['when all are loaded', { items: 5, total: 25 }, [10, 10, 5], undefined],
    ['when the total is smaller than what came', { items: 10, total: 3 }, [10], undefined],
    ['after an empty page', { items: 0, total: 25 }, [10, 0], undefined],
  ])('%s', (_case, last, loaded, expected) => {
    const items = (count: number) => Array.from({ length: count }, () => ({}));
    expect(
      nextPageOffset(
        { items: items(last.items), total: last.total },
        loaded.map((count) => ({ items: items(count) })),
      ),
    ).toBe(expected);
  });
});

describe('the chat list queries', () => {
  it('pages an agent’s chats by ten until the total is reached', async () => {
    const sessions = Array.from({ length: 23 }, (_, i) => session(`s${i}`));
    const { service, calls } = memorySessionService(sessions);
    const client = new QueryClient();
    const options = createSessionQueries({ service, localStore: localStore() }).sessions('agent');
    expect([options.queryKey, options.refetchInterval]).toEqual([
      sessionKeys.list('agent'),
      15_000,
    ]);
    await client.fetchInfiniteQuery({ ...options, pages: 4 });
    const data = client.getQueryData(options.queryKey);
    expect(data?.pages.map((page) => page.items.length)).toEqual([10, 10, 3]);
    expect(calls.map(([, params]) => params)).toEqual([
      { offset: 0, limit: 10, agentId: 'agent' },
      { offset: 10, limit: 10, agentId: 'agent' },
      { offset: 20, limit: 10, agentId: 'agent' },
    ]);
  });

  it.each([
    ['no search text', '', undefined],
    ['blanks', '   ', undefined],
    ['a search text', ' Plan ', ' Plan '],
  ])('asks all chats with %s', async (_case, search, sent) => {
    const { service, calls } = memorySessionService([]);
    const options = createSessionQueries({ service, localStore: localStore() }).allSessions(search);
    await new QueryClient().fetchQuery(options);
    expect(options.queryKey).toEqual(sessionKeys.search(search));
    expect(calls).toEqual([['searchSessions', { offset: 0, limit: 100, search: sent }]]);
  });
});

describe('renaming and deleting', () => {
  it.each([
    ['the same name', 'chat s1', undefined],
    ['the same name with blanks around', '  chat s1 ', undefined],
    ['blanks', '   ', undefined],
    ['a new name', '  New name ', 'New name'],
  ])('renaming to %s', (_case, name, expected) => {
    expect(renamedName({ name: 'chat s1' }, name)).toBe(expected);
  });

  /** The cached lists, named by their query's name and parameter; answers those marked stale. */
  function watched(client: QueryClient) {
    const lists = {
      'GET_SESSIONS:agent': sessionKeys.list('agent'),
      'GET_SESSIONS:other': sessionKeys.list('other'),
      'GET_CHATS_LOCAL:agent': sessionKeys.localList('agent'),
      'GET_ALL_SESSIONS:': sessionKeys.search(''),
      'GET_ALL_SESSIONS:x': sessionKeys.search('x'),
      'GET_ALL_LOCAL_CHATS:': sessionKeys.localSearch(''),
    };
    for (const key of Object.values(lists)) client.setQueryData(key, { items: [], total: 0 });
    return () =>
      Object.entries(lists)
        .filter(([, key]) => client.getQueryState(key)?.isInvalidated)
        .map(([name]) => name);
  }

  it('sends nothing and refreshes nothing for a blank or unchanged name', async () => {
    const { service, calls } = memorySessionService([session('s1')]);
    const client = new QueryClient();
    const stale = watched(client);
    const rename = createSessionMutations(client, { service, localStore: localStore() }).rename();
    const chat = { id: 's1', name: 'chat s1', agentId: 'agent' };
    for (const name of ['chat s1', ' ', '']) {
      await expect(rename.mutationFn?.({ chat, name }, undefined as never)).resolves.toEqual({
        renamed: false,
      });
    }
    expect(calls).toEqual([]);
    expect(stale()).toEqual([]);
  });

  it('renames keeping the session’s fields and refreshes the agent’s and all lists', async () => {
    const { service, calls } = memorySessionService([session('s1')]);
    const client = new QueryClient();
    const stale = watched(client);
    const mutations = createSessionMutations(client, { service, localStore: localStore() });
    const chat = { id: 's1', name: 'chat s1', agentId: 'agent' };
    await client
      .getMutationCache()
      .build(client, mutations.rename())
      .execute({ chat, name: ' Fresh ' });
    expect(calls).toEqual([
      ['getSession', 's1'],
      [
        'updateSession',
        's1',
        {
          name: 'Fresh',
          description: 'kept description',
          logoUri: 'kept-logo.png',
          isArchived: true,
        },
      ],
    ]);
    expect(stale()).toEqual([
      'GET_SESSIONS:agent',
      'GET_CHATS_LOCAL:agent',
      'GET_ALL_SESSIONS:',
      'GET_ALL_SESSIONS:x',
    ]);
  });

  it('fails a rename of a chat the service does not know with "Session not found"', async () => {
    const { service } = memorySessionService([]);
    const client = new QueryClient();
    const mutations = createSessionMutations(client, { service, localStore: localStore() });
    await expect(
      client
        .getMutationCache()
        .build(client, mutations.rename())
        .execute({ chat: { id: 'gone', name: 'a', agentId: 'agent' }, name: 'b' }),
    ).rejects.toThrow('Session not found');
  });

  it.each([
    ['a session chat', 'session' as const, [['deleteSession', 'c']], []],
    ['a local chat', 'local' as const, [], ['GET_ALL_LOCAL_CHATS:']],
  ])('deletes %s', async (_case, storage, sent, extra) => {
    const { service, calls } = memorySessionService([]);
    const client = new QueryClient();
    const stale = watched(client);
    const mutations = createSessionMutations(client, { service, localStore: localStore() });
    await client
      .getMutationCache()
      .build(client, mutations.delete())
      .execute({ chatId: 'c', agentId: 'agent', storage });
    expect(calls).toEqual(sent);
    expect(stale()).toEqual([
      'GET_SESSIONS:agent',
      'GET_CHATS_LOCAL:agent',
      'GET_ALL_SESSIONS:',
      'GET_ALL_SESSIONS:x',
      ...extra,
    ]);
  });
});

describe('createChatListRefresher', () => {
  it('refreshes the agent’s lists 700 ms after the last finish', async () => {
    vi.useFakeTimers();
    const client = new QueryClient();
    client.setQueryData(sessionKeys.list('agent'), {});
    client.setQueryData(sessionKeys.localList('agent'), {});
    client.setQueryData(sessionKeys.search(''), {});
    const stale = () => client.getQueryState(sessionKeys.list('agent'))?.isInvalidated;
    const refresher = createChatListRefresher(client);
    refresher.schedule('agent');
    await vi.advanceTimersByTimeAsync(500);
    refresher.schedule('agent');
    await vi.advanceTimersByTimeAsync(699);
    expect(stale()).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(stale()).toBe(true);
    expect(client.getQueryState(sessionKeys.localList('agent'))?.isInvalidated).toBe(true);
    expect(client.getQueryState(sessionKeys.search(''))?.isInvalidated).toBe(false);
  });
});
