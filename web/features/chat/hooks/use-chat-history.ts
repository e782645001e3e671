import { useInfiniteQuery } from '@tanstack/react-query';
import type { UIMessage } from 'ai';
import { useCallback, useMemo, useState } from 'react';
import {
  chatHistoryQuery,
  placeholderBubbleCount,
  type ChatRecord,
  type ReadTask,
  type MessageAnchor,
} from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';

const NO_ANCHORS: readonly MessageAnchor[] = [];

export interface ChatHistoryState {
  /** Placeholder bubbles to show while the newest window loads (0 otherwise). */
  placeholderCount: number;
  loading: boolean;
  /** The turns of the newest window, once read; nothing before, or when there is no history. */
  messages: UIMessage[] | undefined;
  /** A task of the last turn still running, to reconnect to; cleared by `resumeTried`. */
  resumeA2aTaskId: string | undefined;
  hasOlder: boolean;
  loadingOlder: boolean;
}

/**
 * The history of the open chat read from its agent by message anchors, 12 turns a window: the
 * newest window on opening, older ones through `loadOlder` (which answers the turns to put before
 * the loaded ones). A load that ends after the chat changed is dropped.
 */
export function useChatHistory(chat: ChatRecord) {
  const { dataSource, config } = useAgentChatWorkspace();
  const anchors = chat.orluneMessageAnchors ?? NO_ANCHORS;
  const active =
    config.historyLoadMode === 'orluneAnchors' &&
    chat.id !== '' &&
    chat.publicUrl.trim() !== '' &&
    anchors.length > 0;
  const options = useMemo(() => {
    // The agent's reader is made when the first task is read, not for a chat that reads none.
    let reader: ReadTask | undefined;
    const readTask: ReadTask = (taskId, signal) =>
      (reader ??= dataSource.taskReader(chat.publicUrl))(taskId, signal);
    return chatHistoryQuery(chat.id, chat.publicUrl, anchors, readTask);
  }, [chat.id, chat.publicUrl, anchors, dataSource]);
  const query = useInfiniteQuery({ ...options, enabled: active });
  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  const newest = active ? query.data?.pages[0] : undefined;

  const loadOlder = useCallback(async (): Promise<UIMessage[] | undefined> => {
    if (!hasNextPage || isFetchingNextPage) return undefined;
    const pagesBefore = query.data?.pages.length ?? 0;
    const result = await fetchNextPage();
    const pages = result.data?.pages ?? [];
    return pages.length > pagesBefore ? pages.at(-1)?.messages : undefined;
  }, [hasNextPage, isFetchingNextPage, fetchNextPage, query.data]);

  // The task offered for reconnecting once the chat tried it; it is not offered again.
  const [tried, setTried] = useState<string | undefined>(undefined);
  const resumeTried = useCallback(() => setTried(newest?.resumeA2aTaskId), [newest]);
  const resumeA2aTaskId = newest?.resumeA2aTaskId !== tried ? newest?.resumeA2aTaskId : undefined;

  const state: ChatHistoryState = newest
    ? {
        placeholderCount: 0,
        loading: false,
        messages: newest.messages,
        resumeA2aTaskId,
        hasOlder: hasNextPage,
        loadingOlder: isFetchingNextPage,
      }
    : {
        placeholderCount: active ? placeholderBubbleCount(anchors.length) : 0,
        loading: active,
        messages: undefined,
        resumeA2aTaskId: undefined,
        hasOlder: false,
        loadingOlder: false,
      };
  return { ...state, loadOlder, resumeTried };
}
