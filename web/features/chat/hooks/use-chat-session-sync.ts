import { useQueryClient } from '@tanstack/react-query';
import type { UIMessage } from 'ai';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import {
  announceRegeneration,
  answeredTurnId,
  archiveLastAnswer,
  createChatListRefresher,
  reportSessionTask,
  withPreviousVersions,
  withSessionTaskId,
  type ChatRecord,
  type MessageParts,
} from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';
import { twoFrames } from './two-frames';

export interface ChatMessagesAccess {
  /** The chat's messages as they are now. */
  getMessages: () => UIMessage[];
  setMessages: (messages: UIMessage[]) => void;
}

/** A regeneration under way: the turn answered again and the answers it had before. */
interface Regeneration {
  turnId: string;
  previousVersions: MessageParts[];
}

/**
 * What the chat screen wires into its transport and its chat: the task report of each stream, the
 * regeneration of the last answer, and the work after every finished request (the list refresh,
 * and the local save when chats are kept locally).
 */
export function useChatSessionSync(chat: ChatRecord, access: ChatMessagesAccess) {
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
  const regeneration = useRef<Regeneration | undefined>(undefined);
  const syncOn = config.syncOrluneSession;

  /** For `onA2aTaskIdDiscovered` of the transport. */
  const onA2aTaskIdDiscovered = useCallback(
    async ({ chatId, taskId }: { chatId: string; taskId: string }): Promise<void> => {
      const open = chatRef.current;
      if (!syncOn || open.id === '' || open.id !== chatId) return;
      await reportSessionTask(service, chatId, taskId);
      if (chatRef.current.id !== chatId) return;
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
   * is told after two frames, and the chat asked again. The earlier versions go on the new answer
   * when the request finishes (`withRegeneratedVersions`).
   */
  const regenerateLastAnswer = useCallback(
    async (regenerate: () => Promise<void>): Promise<void> => {
      const before = accessRef.current.getMessages();
      const previousVersions = archiveLastAnswer(before);
      const turnId = answeredTurnId(before);
      if (!previousVersions || turnId === undefined) return;
      regeneration.current = { turnId, previousVersions };
      await twoFrames();
      const open = chatRef.current;
      if (syncOn && open.id !== '') {
        await announceRegeneration(service, open.id, accessRef.current.getMessages());
      }
      try {
        await regenerate();
      } finally {
        regeneration.current = undefined;
      }
    },
    [service, syncOn],
  );

  /** The messages of a finished request with the earlier versions of a regenerated answer on it. */
  const withRegeneratedVersions = useCallback((messages: UIMessage[]): UIMessage[] => {
    const running = regeneration.current;
    if (!running) return messages;
    regeneration.current = undefined;
    return withPreviousVersions(messages, running.previousVersions, running.turnId);
  }, []);

  /** Saves the chat with `messages` when chats are kept locally. */
  const keepChat = useCallback(
    async (messages: UIMessage[]): Promise<void> => {
      const open = chatRef.current;
      if (!config.persistChatLocally || open.id === '') return;
      try {
        await localStore.saveChat({ ...open, messages });
      } catch {
        // The chat stays on screen; the next finish saves it again.
      }
    },
    [config.persistChatLocally, localStore],
  );

  /** After every finished request: the chat lists refresh 700 ms later, and a local save. */
  const onRequestFinished = useCallback(
    async (messages: UIMessage[]): Promise<void> => {
      const open = chatRef.current;
      if (open.agentId !== '') refresher.schedule(open.agentId);
      await keepChat(messages);
    },
    [refresher, keepChat],
  );

  return {
    onA2aTaskIdDiscovered,
    regenerateLastAnswer,
    withRegeneratedVersions,
    onRequestFinished,
    keepChat,
  };
}
