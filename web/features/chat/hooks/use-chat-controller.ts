import { useChat } from '@ai-sdk/react';
import type { UIMessage } from 'ai';
import { useCallback, useEffect, useRef } from 'react';
import type { ChatRecord } from '@/lib/sessions';
import { withRequestError, withResumedReply } from '../reply-messages';
import { useChatSessionSync } from './use-chat-session-sync';
import { useChatTransport } from './use-chat-transport';
import { useReplyNotification } from './use-reply-notification';
import type { SetChat } from './use-open-chat';
import { useReplyStop } from './use-reply-stop';

/** The reply is drawn again at most this often while it streams. */
export const THROTTLE_MS = 80;

/**
 * The chat controller of the open chat on the agent's transport, kept in step with the session:
 * every finished request records its error (or clears it), carries a regenerated answer's earlier
 * versions, marks a stopped answer, and becomes the chat's messages. The refs give callbacks that
 * run later the latest messages and status.
 */
export function useChatController(chat: ChatRecord, setChat: SetChat) {
  const { transport, links, isLive } = useChatTransport(chat);
  const errorRef = useRef<string | undefined>(undefined);
  // The ids of the messages there were when a resumption started, while it runs.
  const resumeKnownRef = useRef<ReadonlySet<string> | undefined>(undefined);
  const messagesRef = useRef<UIMessage[]>(chat.messages);
  const setMessagesRef = useRef<(messages: UIMessage[]) => void>(() => {});
  const sync = useChatSessionSync(chat, {
    getMessages: () => messagesRef.current,
    setMessages: (messages) => setMessagesRef.current(messages),
  });
  const syncRef = useRef(sync);
  useEffect(() => {
    syncRef.current = sync;
  }, [sync]);
  const onTaskId = sync.onA2aTaskIdDiscovered;
  useEffect(() => {
    links.setTaskIdHandler((found) => void onTaskId(found));
  }, [links, onTaskId]);
  const stopReply = useRef<ReturnType<typeof useReplyStop> | undefined>(undefined);
  const notifyReply = useReplyNotification(chat);
  const notifyReplyRef = useRef(notifyReply);
  useEffect(() => {
    notifyReplyRef.current = notifyReply;
  }, [notifyReply]);

  const controller = useChat({
    id: chat.id,
    messages: chat.messages,
    transport,
    experimental_throttle: THROTTLE_MS,
    onFinish: ({ isAbort, isError, messages: finished }) => {
      if (!isLive()) return;
      let next = withResumedReply(finished, resumeKnownRef.current);
      next = syncRef.current.withRegeneratedVersions(next);
      if (!isAbort) {
        next = withRequestError(next, isError ? (errorRef.current ?? 'Task failed') : undefined);
      }
      next = stopReply.current?.markFinished(next, isAbort) ?? next;
      // A cancel outcome may land before the next render: it must change these messages.
      messagesRef.current = next;
      if (next !== finished) setMessagesRef.current(next);
      setChat((open) => ({ ...open, messages: next }));
      void syncRef.current.onRequestFinished(next);
      if (!isAbort)
        notifyReplyRef.current(next, isError ? (errorRef.current ?? 'Task failed') : undefined);
    },
    onError: (failure) => {
      errorRef.current = failure.message;
    },
  });
  const { messages, setMessages, status, stop, regenerate } = controller;
  useEffect(() => {
    messagesRef.current = messages;
    setMessagesRef.current = setMessages;
  });
  const statusRef = useRef(status);
  useEffect(() => {
    statusRef.current = status;
  }, [status]);

  const changeMessages = useCallback(
    (change: (messages: UIMessage[]) => UIMessage[]) => {
      const next = change(messagesRef.current);
      messagesRef.current = next;
      setMessages(next);
      setChat((open) => ({ ...open, messages: next }));
      void syncRef.current.keepChat(next);
    },
    [setMessages, setChat],
  );
  const isBusy = useCallback(
    () => statusRef.current === 'submitted' || statusRef.current === 'streaming',
    [],
  );
  const replyStop = useReplyStop({ stop, isBusy, isLive, changeMessages });
  useEffect(() => {
    stopReply.current = replyStop;
    links.setCancelHandler(replyStop.onCancelOutcome);
  }, [replyStop, links]);

  const regenerateLastAnswer = useCallback(() => {
    void syncRef.current.regenerateLastAnswer(() => regenerate());
  }, [regenerate]);

  return {
    ...controller,
    busy: status === 'submitted' || status === 'streaming',
    messagesRef,
    statusRef,
    resumeKnownRef,
    links,
    isLive,
    replyStop,
    regenerateLastAnswer,
  };
}

export type ChatController = ReturnType<typeof useChatController>;
