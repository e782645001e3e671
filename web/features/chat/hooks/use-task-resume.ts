import type { UIMessage } from 'ai';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { ChatRecord } from '@/lib/sessions';
import { withResumedReply } from '../reply-messages';
import type { ChatController } from './use-chat-controller';
import type { ChatHistoryState } from './use-chat-history';
import type { SetChat } from './use-open-chat';

export interface TaskResumeOptions {
  chat: ChatRecord;
  setChat: SetChat;
  history: Pick<ChatHistoryState, 'messages' | 'resumeA2aTaskId'> & { resumeTried: () => void };
  controller: ChatController;
}

/**
 * A task still running when the chat was opened is followed to its end, once per chat and task.
 * Answers the messages to draw: the resumed reply drawn as the continuation of the answer it
 * resumes, also after it ended until the drawn messages (which lag the chat by up to one throttle
 * interval) hold the merged answer.
 */
export function useTaskResume({
  chat,
  setChat,
  history,
  controller,
}: TaskResumeOptions): UIMessage[] {
  const { messages, status, resumeStream, messagesRef, resumeKnownRef, links, isLive } = controller;
  const resumeTask = (history.resumeA2aTaskId ?? chat.resumeA2aTaskId ?? '').trim();
  useEffect(() => {
    links.setResumeTaskId(resumeTask);
  }, [links, resumeTask]);

  const [resumption, setResumption] = useState<
    { known: ReadonlySet<string>; running: boolean } | undefined
  >(undefined);
  const resumed = useRef(new Set<string>());
  const loadedHistory = history.messages;
  const resumeTried = history.resumeTried;
  useEffect(() => {
    if (resumeTask === '' || status !== 'ready') return;
    const key = `${chat.id}\n${resumeTask}`;
    if (resumed.current.has(key)) return;
    resumed.current.add(key);
    // The loaded history may not have reached the drawn messages yet; both are from before.
    const known = new Set([...messagesRef.current, ...(loadedHistory ?? [])].map(({ id }) => id));
    resumeKnownRef.current = known;
    setResumption({ known, running: true });
    resumeStream()
      .catch(() => undefined)
      .finally(() => {
        if (!isLive()) return;
        resumeKnownRef.current = undefined;
        setResumption((current) => current && { ...current, running: false });
        links.setResumeTaskId('');
        resumeTried();
        setChat((open) => ({ ...open, resumeA2aTaskId: undefined }));
      });
  }, [
    resumeTask,
    status,
    chat.id,
    resumeStream,
    resumeTried,
    setChat,
    links,
    loadedHistory,
    messagesRef,
    resumeKnownRef,
    isLive,
  ]);

  const resumeKnown = resumption?.known;
  const shown = useMemo(() => withResumedReply(messages, resumeKnown), [messages, resumeKnown]);
  if (resumption && !resumption.running && shown === messages) setResumption(undefined);
  return shown;
}
