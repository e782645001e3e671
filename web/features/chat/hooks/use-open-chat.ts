import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useRef } from 'react';
import {
  openChatQuery,
  sessionKeys,
  withAgent,
  type ChatAgent,
  type ChatRecord,
} from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';

/** How long after opening an empty chat the data source is asked again (local persistence). */
export const EMPTY_CHAT_REREAD_MS = 400;

export const CHAT_NOT_FOUND = 'Chat not found';

export type OpenChat =
  | { status: 'draft' }
  | { status: 'loading' }
  | { status: 'not-found'; error: string }
  | { status: 'failed'; error: string }
  | { status: 'loaded'; chat: ChatRecord };

/** Changes the open chat as the screen shows it (its messages, settings, task to resume). */
export type SetChat = (update: (chat: ChatRecord) => ChatRecord) => void;

/**
 * The chat of the route: nothing to load for an empty chat id (a draft), else the chat of the data
 * source with the agent's current public URL. Waits for the agent to be loaded.
 */
export function useOpenChat(
  chatId: string,
  agent: ChatAgent | undefined,
): OpenChat & { setChat: SetChat } {
  const { dataSource, config } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  const draft = chatId.trim() === '';
  const agentPublicUrl = agent?.publicUrl;
  const agentName = agent?.name;
  const select = useCallback(
    (chat: ChatRecord | null) =>
      chat && withAgent(chat, { publicUrl: agentPublicUrl, name: agentName }),
    [agentPublicUrl, agentName],
  );
  const query = useQuery({
    ...openChatQuery(chatId, dataSource),
    enabled: !draft && agent !== undefined,
    select,
  });

  const setChat = useCallback<SetChat>(
    (update) => {
      // Once the screen has let go of the chat there is nothing left to change.
      queryClient.setQueryData<ChatRecord | null>(sessionKeys.chat(chatId), (open) =>
        open ? update(open) : undefined,
      );
    },
    [queryClient, chatId],
  );
  useEmptyChatReread(chatId, query.data, config.persistChatLocally);

  if (draft) return { status: 'draft', setChat };
  if (query.isError) {
    const { error } = query;
    return {
      status: 'failed',
      error: error instanceof Error ? error.message : String(error),
      setChat,
    };
  }
  if (query.data === undefined) return { status: 'loading', setChat };
  if (query.data === null) return { status: 'not-found', error: CHAT_NOT_FOUND, setChat };
  return { status: 'loaded', chat: query.data, setChat };
}

/**
 * When chats are kept locally, a chat opened without messages is read again a while later (its
 * last save may not have landed yet); a read with messages replaces it.
 */
function useEmptyChatReread(
  chatId: string,
  opened: ChatRecord | null | undefined,
  enabled: boolean,
) {
  const { dataSource } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  const reread = useRef<string | undefined>(undefined);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);
  useEffect(() => {
    if (!enabled || !opened || reread.current === chatId) return;
    reread.current = chatId;
    if (opened.messages.length > 0) return;
    setTimeout(() => {
      if (!live.current) return;
      dataSource.getChatById(chatId).then(
        (again) => {
          if (!live.current || !again || again.messages.length === 0) return;
          queryClient.setQueryData(sessionKeys.chat(chatId), again);
        },
        () => undefined,
      );
    }, EMPTY_CHAT_REREAD_MS);
  }, [chatId, opened, enabled, dataSource, queryClient]);
}
