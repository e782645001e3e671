// The cached reads of one opened chat: its record and its history read back from the agent. Both
// live only while the chat's screen shows them (dropped from the cache when it goes), so a chat
// opened again is read afresh and shows the turns added since.
import { infiniteQueryOptions, queryOptions } from '@tanstack/react-query';
import type { MessageAnchor } from './anchors';
import type { ChatDataSource } from './data-source';
import { loadHistoryWindow, type LatestHistory, type ReadTask } from './history';
import type { ChatRecord } from './records';
import { sessionKeys } from './queries';

/** How the open chat's queries are cached: never refetched while shown, dropped when left. */
const WHILE_SHOWN = { staleTime: Infinity, gcTime: 0, retry: false } as const;

/** The chat of a session, or null when the data source has none. */
export function openChatQuery(chatId: string, dataSource: Pick<ChatDataSource, 'getChatById'>) {
  return queryOptions({
    queryKey: sessionKeys.chat(chatId),
    queryFn: async (): Promise<ChatRecord | null> => (await dataSource.getChatById(chatId)) ?? null,
    ...WHILE_SHOWN,
  });
}

/** One window of turns of the history; `start` is where it begins (above 0 while older remain). */
export type HistoryPage = LatestHistory;

/**
 * A chat's history by its message anchors: the first page is the newest window (with a running
 * task to reconnect to), each next page the window before. A window that fails shows no turns.
 */
export function chatHistoryQuery(
  chatId: string,
  publicUrl: string,
  anchors: readonly MessageAnchor[],
  readTask: ReadTask,
) {
  return infiniteQueryOptions({
    queryKey: [...sessionKeys.history(chatId), { publicUrl, anchors }] as const,
    queryFn: async ({ pageParam, signal }): Promise<HistoryPage> => {
      try {
        return await loadHistoryWindow(anchors, pageParam, readTask, signal);
      } catch (error) {
        if (signal.aborted || pageParam !== anchors.length) throw error;
        return { messages: [], start: 0, resumeA2aTaskId: undefined };
      }
    },
    initialPageParam: anchors.length,
    getNextPageParam: (last: HistoryPage) => (last.start > 0 ? last.start : undefined),
    ...WHILE_SHOWN,
  });
}
