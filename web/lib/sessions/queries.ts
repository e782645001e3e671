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

export const sessionKeys = {
  /** One agent's chats in the session service. */
  sessions: (agentId: string) => ['GET_SESSIONS', agentId] as const,
  /** Every search of all chats of the project. */
  allSessionsRoot: () => ['GET_ALL_SESSIONS'] as const,
  allSessions: (search: string) => ['GET_ALL_SESSIONS', search] as const,
  /** One agent's chats in the local chat store. */
  localChats: (agentId: string) => ['GET_CHATS_LOCAL', agentId] as const,
  allLocalChatsRoot: () => ['GET_ALL_LOCAL_CHATS'] as const,
  allLocalChats: (search: string) => ['GET_ALL_LOCAL_CHATS', search] as const,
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
        queryKey: sessionKeys.sessions(agentId),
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
        queryKey: sessionKeys.allSessions(search),
        queryFn: ({ signal }): Promise<SessionPage> =>
          service.searchSessions(
            { offset: 0, limit: ALL_SESSIONS_LIMIT, search: searchText(search) },
            signal,
          ),
      }),

    /** One agent's chats of the local chat store, newest first. */
    localChats: (agentId: string, enabled = true) =>
      infiniteQueryOptions({
        queryKey: sessionKeys.localChats(agentId),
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
        queryKey: sessionKeys.allLocalChats(search),
        queryFn: (): Promise<ChatPage> =>
          localStore.listChatsPaginated(
            { offset: 0, limit: ALL_LOCAL_CHATS_LIMIT, search: searchText(search) },
            'desc',
          ),
        enabled,
      }),
  };
}

/** Marks one agent's chat lists and all project-wide chat lists stale. */
export async function invalidateChatLists(
  queryClient: QueryClient,
  agentId: string,
  options: { includeLocalSearch?: boolean } = {},
): Promise<void> {
  await Promise.all([
    queryClient.invalidateQueries({ queryKey: sessionKeys.sessions(agentId) }),
    queryClient.invalidateQueries({ queryKey: sessionKeys.localChats(agentId) }),
    queryClient.invalidateQueries({ queryKey: sessionKeys.allSessionsRoot() }),
    ...(options.includeLocalSearch
      ? [queryClient.invalidateQueries({ queryKey: sessionKeys.allLocalChatsRoot() })]
      : []),
  ]);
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
export function createChatListRefresher(
  queryClient: QueryClient,
  delayMs: number = CHAT_LIST_REFRESH_DELAY_MS,
) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    schedule(agentId: string): void {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        void queryClient.invalidateQueries({ queryKey: sessionKeys.sessions(agentId) });
        void queryClient.invalidateQueries({ queryKey: sessionKeys.localChats(agentId) });
      }, delayMs);
    },
    cancel(): void {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}
