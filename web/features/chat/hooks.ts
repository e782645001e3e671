// The hooks the chat screen works with: creating, opening and paging back through a chat, keeping
// the session in step while the user chats, regenerating, renaming and deleting.
import { useInfiniteQuery, useMutation, useQueryClient } from '@tanstack/react-query';
import type { UIMessage } from 'ai';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import {
  ChatHistory,
  announceRegeneration,
  archiveLastAnswer,
  createChatFromFirstMessage,
  createChatListRefresher,
  createSessionMutations,
  createSessionQueries,
  placeholderBubbleCount,
  reportSessionTask,
  withAgent,
  withPreviousVersions,
  withSessionTaskId,
  type ChatAgent,
  type ChatRecord,
  type CreatedChat,
  encodePendingOutbound,
  parsePendingOutbound,
  takePendingOutbound,
  type PendingOutbound,
} from '@/lib/sessions';
import { useAgentChatWorkspace } from './workspace';

/** How long after opening an empty chat the data source is asked again (local persistence). */
export const EMPTY_CHAT_REREAD_MS = 400;

export const CHAT_NOT_FOUND = 'Chat not found';

function sessionStorageOrNothing(): Storage | undefined {
  try {
    return globalThis.sessionStorage;
  } catch {
    return undefined;
  }
}

/** Waits for two display frames, so that what the screen just changed is drawn first. */
export function twoFrames(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
  });
}

// Lists ------------------------------------------------------------------------------------------

/** One agent's chats, 10 a page, polled while `enabled` (the agent page lists chats). */
export function useChatsQuery(agentId: string, enabled = true) {
  const { service, localStore } = useAgentChatWorkspace();
  const queries = useMemo(
    () => createSessionQueries({ service, localStore }),
    [service, localStore],
  );
  return useInfiniteQuery(queries.sessions(agentId, enabled));
}

/** Renames a chat (nothing is sent for a blank or unchanged name). */
export function useRenameChat() {
  const { service, localStore } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  return useMutation(createSessionMutations(queryClient, { service, localStore }).rename());
}

/** Deletes a chat from the session service, or from the local chat store for a local one. */
export function useDeleteChat() {
  const { service, localStore } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  return useMutation(createSessionMutations(queryClient, { service, localStore }).delete());
}

// Creating ---------------------------------------------------------------------------------------

/**
 * Creates a chat from the first message sent on the agent page, and moves to it (replacing the
 * route). Answers the new chat with its pending message, or nothing when the agent has no id or
 * public URL.
 */
export function useCreateChatFromFirstMessage(agent: ChatAgent) {
  const { dataSource } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  return useCallback(
    async (message: PendingOutbound): Promise<CreatedChat | undefined> => {
      const created = await createChatFromFirstMessage({
        agent,
        message,
        dataSource,
        queryClient,
        sessionStorage: sessionStorageOrNothing(),
      });
      // Handed over directly as well: session storage may refuse to keep it.
      if (created) {
        await navigate(created.route, {
          replace: true,
          state: handOverState(created.chat.id, created.pending),
        });
      }
      return created;
    },
    [agent, dataSource, queryClient, navigate],
  );
}

const HANDED_OVER = 'handedOverFirstMessage';

/** The route state that carries a new chat's first message to its screen. */
export function handOverState(chatId: string, message: PendingOutbound) {
  return { [HANDED_OVER]: { chatId, message: encodePendingOutbound(message) } };
}

/** The first message the route state hands to the chat `chatId`, when it carries a valid one. */
export function handedOverMessage(state: unknown, chatId: string): PendingOutbound | undefined {
  if (typeof state !== 'object' || state === null || chatId === '') return undefined;
  const entry = (state as Record<string, unknown>)[HANDED_OVER];
  if (typeof entry !== 'object' || entry === null) return undefined;
  const { chatId: target, message } = entry as Record<string, unknown>;
  if (target !== chatId || typeof message !== 'string') return undefined;
  return parsePendingOutbound(message);
}

/**
 * The first message of a chat created from the agent page, to send once when the chat's screen is
 * ready: the one handed over directly, or else the one kept in session storage (a remounted
 * screen). Either way the storage entry is removed, and a second `take` answers nothing.
 */
export function usePendingOutbound(chatId: string, handedOver?: PendingOutbound | undefined) {
  const taken = useRef<string | undefined>(undefined);
  return useCallback((): PendingOutbound | undefined => {
    if (chatId === '' || taken.current === chatId) return undefined;
    taken.current = chatId;
    const stored = takePendingOutbound(sessionStorageOrNothing(), chatId);
    return handedOver ?? stored;
  }, [chatId, handedOver]);
}

// Opening ----------------------------------------------------------------------------------------

export type OpenChat =
  | { status: 'draft' }
  | { status: 'loading' }
  | { status: 'not-found'; error: string }
  | { status: 'failed'; error: string }
  | { status: 'loaded'; chat: ChatRecord };

/**
 * The chat of the route: nothing to load for an empty chat id (a draft), else the chat of the data
 * source with the agent's current public URL. Waits for the agent to be loaded.
 */
export function useOpenChat(chatId: string, agent: ChatAgent | undefined) {
  const { dataSource, config } = useAgentChatWorkspace();
  const agentPublicUrl = agent?.publicUrl;
  const agentName = agent?.name;
  const agentLoaded = agent !== undefined;
  const key = JSON.stringify([chatId, agentLoaded, agentPublicUrl ?? null, agentName ?? null]);
  // What was found, with the opening it belongs to: another opening shows as loading.
  const [found, setFound] = useState<{ key: string; state: OpenChat } | undefined>(undefined);

  useEffect(() => {
    if (chatId.trim() === '' || !agentLoaded) return undefined;
    let live = true;
    let reread: ReturnType<typeof setTimeout> | undefined;
    const current = { publicUrl: agentPublicUrl, name: agentName };
    const show = (state: OpenChat) => {
      if (live) setFound({ key, state });
    };
    dataSource.getChatById(chatId).then(
      (chat) => {
        if (!chat) {
          show({ status: 'not-found', error: CHAT_NOT_FOUND });
          return;
        }
        const opened = withAgent(chat, current);
        show({ status: 'loaded', chat: opened });
        if (live && config.persistChatLocally && opened.messages.length === 0) {
          reread = setTimeout(() => {
            dataSource.getChatById(chatId).then(
              (again) => {
                if (again && again.messages.length > opened.messages.length) {
                  show({ status: 'loaded', chat: withAgent(again, current) });
                }
              },
              () => undefined,
            );
          }, EMPTY_CHAT_REREAD_MS);
        }
      },
      (error: unknown) => {
        show({ status: 'failed', error: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => {
      live = false;
      if (reread !== undefined) clearTimeout(reread);
    };
  }, [key, chatId, agentLoaded, agentPublicUrl, agentName, dataSource, config.persistChatLocally]);

  const setChat = useCallback(
    (update: (chat: ChatRecord) => ChatRecord) => {
      setFound((open) =>
        open && open.key === key && open.state.status === 'loaded'
          ? { key, state: { ...open.state, chat: update(open.state.chat) } }
          : open,
      );
    },
    [key],
  );

  let state: OpenChat;
  if (chatId.trim() === '') state = { status: 'draft' };
  else if (found === undefined || found.key !== key) state = { status: 'loading' };
  else state = found.state;
  return { ...state, setChat } as OpenChat & {
    setChat: (update: (chat: ChatRecord) => ChatRecord) => void;
  };
}

// History ----------------------------------------------------------------------------------------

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

interface LoadedHistory {
  source: readonly unknown[];
  messages: UIMessage[];
  resumeA2aTaskId: string | undefined;
  hasOlder: boolean;
  loadingOlder: boolean;
}

/**
 * The history of the open chat read from its agent by message anchors, 12 turns a window: the
 * newest window on opening, older ones through `loadOlder` (which answers the turns to put before
 * the loaded ones). A load that ends after the chat changed is dropped.
 */
export function useChatHistory(chat: ChatRecord | undefined) {
  const { dataSource, config } = useAgentChatWorkspace();
  const anchors = chat?.orluneMessageAnchors;
  const chatId = chat?.id ?? '';
  const publicUrl = chat?.publicUrl ?? '';
  const active =
    config.historyLoadMode === 'orluneAnchors' &&
    chatId !== '' &&
    publicUrl.trim() !== '' &&
    anchors !== undefined &&
    anchors.length > 0;
  // One history per chat, public URL and list of anchors; what was read carries its source.
  const source = useMemo(
    () => [chatId, publicUrl, anchors, dataSource] as const,
    [chatId, publicUrl, anchors, dataSource],
  );
  const historyRef = useRef<ChatHistory | undefined>(undefined);
  const [loaded, setLoaded] = useState<LoadedHistory | undefined>(undefined);

  useEffect(() => {
    if (!active) {
      historyRef.current = undefined;
      return undefined;
    }
    const history = new ChatHistory(anchors, dataSource.taskReader(publicUrl));
    historyRef.current = history;
    const show = (messages: UIMessage[], resumeA2aTaskId: string | undefined) => {
      if (history.closed) return;
      setLoaded({
        source,
        messages,
        resumeA2aTaskId,
        hasOlder: history.hasOlder(),
        loadingOlder: false,
      });
    };
    history.loadLatest().then(
      (latest) => {
        if (latest) show(latest.messages, latest.resumeA2aTaskId);
      },
      () => show([], undefined),
    );
    return () => history.close();
  }, [active, anchors, publicUrl, dataSource, source]);

  const loadOlder = useCallback(async (): Promise<UIMessage[] | undefined> => {
    const history = historyRef.current;
    if (!history?.hasOlder()) return undefined;
    setLoaded((current) => current && { ...current, loadingOlder: true });
    const older = await history.loadOlder();
    if (history.closed || historyRef.current !== history) return undefined;
    setLoaded(
      (current) => current && { ...current, loadingOlder: false, hasOlder: history.hasOlder() },
    );
    return older;
  }, []);

  const resumeTried = useCallback(() => {
    setLoaded((current) => current && { ...current, resumeA2aTaskId: undefined });
  }, []);

  const current = active && loaded?.source === source ? loaded : undefined;
  const state: ChatHistoryState = current
    ? {
        placeholderCount: 0,
        loading: false,
        messages: current.messages,
        resumeA2aTaskId: current.resumeA2aTaskId,
        hasOlder: current.hasOlder,
        loadingOlder: current.loadingOlder,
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

// Keeping the session in step --------------------------------------------------------------------

export interface ChatMessagesAccess {
  /** The chat's messages as they are now. */
  getMessages: () => UIMessage[];
  setMessages: (messages: UIMessage[]) => void;
}

/**
 * What the chat screen wires into its transport and its chat: the task report of each stream, the
 * regeneration of the last answer, and the work after every finished request (the list refresh,
 * and the local save when chats are kept locally).
 */
export function useChatSessionSync(chat: ChatRecord | undefined, access: ChatMessagesAccess) {
  const { service, localStore, config } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  const refresher = useMemo(() => createChatListRefresher(queryClient), [queryClient]);
  useEffect(() => () => refresher.cancel(), [refresher]);

  const accessRef = useRef(access);
  const chatRef = useRef(chat);
  // The callbacks below run later (from the transport and the chat) and read the latest of both.
  useLayoutEffect(() => {
    accessRef.current = access;
    chatRef.current = chat;
  });
  const syncOn = config.syncOrluneSession;

  /** For `onA2aTaskIdDiscovered` of the transport. */
  const onA2aTaskIdDiscovered = useCallback(
    async ({ chatId, taskId }: { chatId: string; taskId: string }): Promise<void> => {
      const open = chatRef.current;
      if (!syncOn || !open || open.id === '' || open.id !== chatId) return;
      await reportSessionTask(service, chatId, taskId);
      if (chatRef.current?.id !== chatId) return;
      try {
        const { getMessages, setMessages } = accessRef.current;
        const messages = getMessages();
        const updated = withSessionTaskId(messages, taskId);
        if (updated !== messages) setMessages(updated);
      } catch {
        // The transport does not wait for this; a failing chat must not become an unhandled error.
      }
    },
    [service, syncOn],
  );

  /**
   * Regenerates the last answer: its parts are kept among its earlier versions, the session service
   * is told after two frames, the chat asked again, and the earlier versions put on the new answer.
   */
  const regenerateLastAnswer = useCallback(
    async (regenerate: () => Promise<void>): Promise<void> => {
      const { getMessages } = accessRef.current;
      const before = getMessages();
      const previousVersions = archiveLastAnswer(before);
      if (!previousVersions) return;
      await twoFrames();
      const open = chatRef.current;
      if (syncOn && open && open.id !== '') {
        await announceRegeneration(service, open.id, getMessages());
      }
      try {
        await regenerate();
      } finally {
        const { getMessages: read, setMessages } = accessRef.current;
        setMessages(withPreviousVersions(read(), previousVersions));
      }
    },
    [service, syncOn],
  );

  /** Saves the chat with `messages` (its current ones by default) when chats are kept locally. */
  const keepChat = useCallback(
    async (messages?: UIMessage[]): Promise<void> => {
      const open = chatRef.current;
      if (!open || !config.persistChatLocally || open.id === '') return;
      try {
        await localStore.saveChat({
          ...open,
          messages: messages ?? accessRef.current.getMessages(),
        });
      } catch {
        // The chat stays on screen; the next finish saves it again.
      }
    },
    [config.persistChatLocally, localStore],
  );

  /**
   * After every finished request: the chat lists refresh 700 ms later, and a local save of the
   * request's resulting `messages` (the chat's current ones by default).
   */
  const onRequestFinished = useCallback(
    async (messages?: UIMessage[]): Promise<void> => {
      const open = chatRef.current;
      if (!open) return;
      if (open.agentId !== '') refresher.schedule(open.agentId);
      await keepChat(messages);
    },
    [refresher, keepChat],
  );

  return { onA2aTaskIdDiscovered, regenerateLastAnswer, onRequestFinished, keepChat };
}
