// Query keys, cached queries and mutations of the chat lists: one factory, so keys and readers
// never drift apart.
import {
  infiniteQueryOptions,
  mutationOptions,
  queryOptions,
  type QueryClient,
} from '@tanstack/react-query';
import type { ChatPage, LocalChatStore } from './chat-store';
import type { ChatRecord } from './records';
import type { SessionPage, SessionService } from './session-service';

export const CHATS_PAGE_SIZE = 10;
export const CHAT_LIST_REFETCH_MS = 15_000;
export const ALL_SESSIONS_LIMIT = 100;
export const ALL_LOCAL_CHATS_LIMIT = 200;
export const CHAT_LIST_REFRESH_DELAY_MS = 700;

/**
 * Query keys of the chats, one tree: `all` > `lists` (one agent's chats, searches of all chats)
 * and `chat` (one opened chat, its history). A prefix names every query under it, so one
 * invalidation reaches all of an agent's lists.
 */
export const sessionKeys = {
  all: ['sessions'] as const,
  lists: () => [...sessionKeys.all, 'lists'] as const,
  /** Every list of one agent's chats: the session service's and the local chat store's. */
  agentLists: (agentId: string) => [...sessionKeys.lists(), 'agent', agentId] as const,
  /** One agent's chats in the session service. */
  list: (agentId: string) => [...sessionKeys.agentLists(agentId), 'GET_SESSIONS'] as const,
  /** One agent's chats in the local chat store. */
  localList: (agentId: string) => [...sessionKeys.agentLists(agentId), 'GET_CHATS_LOCAL'] as const,
  /** Every search of all chats of the project. */
  searches: () => [...sessionKeys.lists(), 'GET_ALL_SESSIONS'] as const,
  search: (text: string) => [...sessionKeys.searches(), text] as const,
  /** Every search of all chats of the local chat store. */
  localSearches: () => [...sessionKeys.lists(), 'GET_ALL_LOCAL_CHATS'] as const,
  localSearch: (text: string) => [...sessionKeys.localSearches(), text] as const,
  /** One opened chat, and under it its history read from the agent. */
  chat: (chatId: string) => [...sessionKeys.all, 'chat', chatId] as const,
  history: (chatId: string) => [...sessionKeys.chat(chatId), 'history'] as const,
  rename: () => ['RENAME_SESSION'] as const,
  delete: () => ['DELETE_SESSION'] as const,
};

/** The offset of the next page: the number of items loaded so far, none once all are loaded. */
export function nextPageOffset(
  last: { items: unknown[]; total: number },
  pages: { items: unknown[] }[],
): number | undefined {
  const loaded = pages.reduce((sum, page) => sum + page.items.length, 0);
  // An empty page ends the list too: a service that under-delivers must not be asked forever.
  return loaded >= last.total || last.items.length === 0 ? undefined : loaded;
}

function searchText(search: string): string | undefined {
  return search.trim() !== '' ? search : undefined;
}

export interface SessionQueryDeps {
  service: SessionService;
  localStore: LocalChatStore;
}

export function createSessionQueries({ service, localStore }: SessionQueryDeps) {
  return {
    /** One agent's chats, 10 a page, polled every 15 s while enabled (the page lists chats). */
    sessions: (agentId: string, enabled = true) =>
      infiniteQueryOptions({
        queryKey: sessionKeys.list(agentId),
        queryFn: ({ pageParam, signal }): Promise<SessionPage> =>
          service.searchSessions({ offset: pageParam, limit: CHATS_PAGE_SIZE, agentId }, signal),
        initialPageParam: 0,
        getNextPageParam: nextPageOffset,
        refetchInterval: CHAT_LIST_REFETCH_MS,
        enabled: enabled && agentId !== '',
      }),

    /** All chats of the project in one page, narrowed by the search text when it has any. */
    allSessions: (search: string) =>
      queryOptions({
        queryKey: sessionKeys.search(search),
        queryFn: ({ signal }): Promise<SessionPage> =>
          service.searchSessions(
            { offset: 0, limit: ALL_SESSIONS_LIMIT, search: searchText(search) },
            signal,
          ),
      }),

    /** One agent's chats of the local chat store, newest first. */
    localChats: (agentId: string, enabled = true) =>
      infiniteQueryOptions({
        queryKey: sessionKeys.localList(agentId),
        queryFn: ({ pageParam }): Promise<ChatPage> =>
          localStore.listChatsByAgentPaginated(
            agentId,
            { offset: pageParam, limit: CHATS_PAGE_SIZE },
            'desc',
          ),
        initialPageParam: 0,
        getNextPageParam: nextPageOffset,
        refetchInterval: CHAT_LIST_REFETCH_MS,
        enabled,
      }),

    /** All chats of the local chat store; no screen of this edition shows them. */
    allLocalChats: (search: string, enabled = false) =>
      queryOptions({
        queryKey: sessionKeys.localSearch(search),
        queryFn: (): Promise<ChatPage> =>
          localStore.listChatsPaginated(
            { offset: 0, limit: ALL_LOCAL_CHATS_LIMIT, search: searchText(search) },
            'desc',
          ),
        enabled,
      }),
  };
}

/**
 * Marks the lists that show an agent's chats stale: the agent's own lists and every search of all
 * chats (of the local chat store too, with `includeLocalSearch`).
 */
export async function invalidateChatLists(
  queryClient: QueryClient,
  agentId: string,
  options: { includeLocalSearch?: boolean } = {},
): Promise<void> {
  const prefixes = [
    sessionKeys.agentLists(agentId),
    sessionKeys.searches(),
    ...(options.includeLocalSearch ? [sessionKeys.localSearches()] : []),
  ];
  await Promise.all(prefixes.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

/**
 * The new name of a rename: trimmed; nothing for a blank name or the chat's current one, in which
 * case nothing is sent.
 */
export function renamedName(chat: Pick<ChatRecord, 'name'>, name: string): string | undefined {
  const trimmed = name.trim();
  return trimmed === '' || trimmed === chat.name ? undefined : trimmed;
}

export const SESSION_NOT_FOUND = 'Session not found';

export interface RenameChatInput {
  chat: Pick<ChatRecord, 'id' | 'name' | 'agentId'>;
  name: string;
}

export type ChatStorageKind = 'session' | 'local';

export interface DeleteChatInput {
  chatId: string;
  agentId: string;
  storage?: ChatStorageKind;
}

export function createSessionMutations(queryClient: QueryClient, deps: SessionQueryDeps) {
  const { service, localStore } = deps;
  return {
    /** Renames a chat, keeping the session's description, logo and archive flag. */
    rename: () =>
      mutationOptions({
        mutationKey: sessionKeys.rename(),
        mutationFn: async ({ chat, name }: RenameChatInput): Promise<{ renamed: boolean }> => {
          const newName = renamedName(chat, name);
          if (newName === undefined) return { renamed: false };
          const session = await service.getSession(chat.id);
          if (!session) throw new Error(SESSION_NOT_FOUND);
          await service.updateSession(chat.id, {
            name: newName,
            description: session.description,
            logoUri: session.logoUri,
            isArchived: session.isArchived,
          });
          return { renamed: true };
        },
        onSuccess: async ({ renamed }, { chat }) => {
          if (renamed) await invalidateChatLists(queryClient, chat.agentId);
        },
      }),

    /** Deletes a chat from the session service, or from the local chat store for a local one. */
    delete: () =>
      mutationOptions({
        mutationKey: sessionKeys.delete(),
        mutationFn: async ({ chatId, storage = 'session' }: DeleteChatInput): Promise<void> => {
          if (storage === 'local') await localStore.deleteChat(chatId);
          else await service.deleteSession(chatId);
        },
        onSuccess: async (_result, { agentId, storage = 'session' }) => {
          await invalidateChatLists(queryClient, agentId, {
            includeLocalSearch: storage === 'local',
          });
        },
      }),
  };
}

/**
 * Refreshes an agent's chat lists a while after a request of the chat screen finished; a new
 * finish restarts the wait.
 */
export function createChatListRefresher(queryClient: QueryClient) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    schedule(agentId: string): void {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        void queryClient.invalidateQueries({ queryKey: sessionKeys.agentLists(agentId) });
      }, CHAT_LIST_REFRESH_DELAY_MS);
    },
    cancel(): void {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}
