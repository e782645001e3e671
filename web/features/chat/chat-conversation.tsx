// One open chat: the chat controller on the agent's transport, the history taken over from the
// agent, the pending first message sent once, the reconnect to a running task, regeneration, the
// stop of a reply, the message list with its scrolling rules, and the input. A chat left while a
// reply runs lets go of it: nothing from the stream reaches the closed screen or is saved from it,
// and the agent's task runs on for the reopened chat to resume.
import { useChat } from '@ai-sdk/react';
import type { UIMessage } from 'ai';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { isInsideShell, readFileBase64 } from '@/lib/bridge';
import { createAgentChatTransport, developmentPublicUrl, type TaskCancelOutcome } from '@/lib/a2a';
import { appConfig } from '@/lib/app-config';
import { triggerHapticFeedback, useAppSettings } from '@/lib/prefs';
import {
  defaultChatSettings,
  type ChatRecord,
  type ChatSettings,
  type PendingAttachment,
  type PendingOutbound,
} from '@/lib/sessions';
import {
  ChatInput,
  attachmentKind,
  fileNameOf,
  INPUT_COLUMN_STYLE,
  sentAttachments,
  type InputAttachment,
} from './chat-input';
import { useChatHistory, useChatSessionSync, usePendingOutbound } from './hooks';
import { useEscapeToStop } from './use-escape-to-stop';
import { useReplyStop } from './use-reply-stop';
import { MessageList, type MessageListAgent } from './message-list/message-list';
import { ZERO_WIDTH_SPACE, mimeTypeOf } from './message-list/message-content';
import { useAgentChatWorkspace } from './workspace';

export const THROTTLE_MS = 80;
export const NEAR_END_PX = 96;
export const STREAM_SCROLL_MS = 200;
export const OLDER_MARKER_PX = 48;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function withoutRequestError(message: UIMessage): UIMessage {
  const metadata = isRecord(message.metadata) ? message.metadata : {};
  if (!isRecord(metadata.orlune) || !('requestError' in metadata.orlune)) return message;
  const orlune = { ...metadata.orlune };
  delete orlune.requestError;
  return { ...message, metadata: { ...metadata, orlune } };
}

/**
 * The messages after a request: a failure's text recorded as `requestError` on the last answer, or,
 * after a success, no `requestError` left on any message (a failed answer that is no longer the
 * last one loses its error too).
 */
export function withRequestError(messages: UIMessage[], error: string | undefined): UIMessage[] {
  if (error === undefined) {
    const cleared = messages.map(withoutRequestError);
    return cleared.every((message, at) => message === messages[at]) ? messages : cleared;
  }
  const index = messages.findLastIndex((message) => message.role === 'assistant');
  const answer = messages[index];
  if (!answer) return messages;
  const metadata = isRecord(answer.metadata) ? answer.metadata : {};
  const orlune = isRecord(metadata.orlune) ? metadata.orlune : {};
  const updated = {
    ...answer,
    metadata: { ...metadata, orlune: { ...orlune, requestError: error } },
  };
  return messages.map((message, at) => (at === index ? updated : message));
}

/** Metadata merged the way the chat controller merges a reply's: objects key by key, the rest replaced. */
function mergeMetadata(base: unknown, update: unknown): unknown {
  if (update === undefined) return base;
  if (!isRecord(base) || !isRecord(update)) return update;
  const merged: Record<string, unknown> = { ...base };
  for (const [key, value] of Object.entries(update)) merged[key] = mergeMetadata(base[key], value);
  return merged;
}

/**
 * The messages with a resumed reply added to the agent's message it continues. The chat controller
 * builds the reply of a resumed stream as a message of its own; when that message (the last one,
 * not among the `known` messages from before the resumption) follows a known agent message, its
 * parts are added after that message's parts and its metadata over that message's.
 */
export function withResumedReply(
  messages: UIMessage[],
  known: ReadonlySet<string> | undefined,
): UIMessage[] {
  const resumed = messages.at(-1);
  const continued = messages.at(-2);
  if (!known || !resumed || !continued) return messages;
  if (resumed.role !== 'assistant' || known.has(resumed.id)) return messages;
  if (continued.role !== 'assistant' || !known.has(continued.id)) return messages;
  const merged: UIMessage = {
    ...continued,
    parts: [...continued.parts, ...resumed.parts],
    metadata: mergeMetadata(continued.metadata, resumed.metadata),
  };
  return [...messages.slice(0, -2), merged];
}

async function readAttachmentForA2a(localPath: string, fileName: string) {
  if (!isInsideShell()) return undefined;
  try {
    return { base64: await readFileBase64(localPath), mimeType: mimeTypeOf(fileName) };
  } catch {
    return undefined;
  }
}

/** What the transport's callbacks read when they run: the latest of the screen, not of its first draw. */
class TransportLinks {
  private resume = '';
  private taskIdHandler: (found: { chatId: string; taskId: string }) => void = () => undefined;
  private cancelHandler: (outcome: TaskCancelOutcome) => void = () => undefined;
  setResumeTaskId(taskId: string): void {
    this.resume = taskId;
  }
  resumeTaskId(): string {
    return this.resume;
  }
  setTaskIdHandler(handler: (found: { chatId: string; taskId: string }) => void): void {
    this.taskIdHandler = handler;
  }
  onTaskId(found: { chatId: string; taskId: string }): void {
    this.taskIdHandler(found);
  }
  setCancelHandler(handler: (outcome: TaskCancelOutcome) => void): void {
    this.cancelHandler = handler;
  }
  onCancel(outcome: TaskCancelOutcome): void {
    this.cancelHandler(outcome);
  }
}

export interface ChatConversationProps {
  chat: ChatRecord;
  agent: MessageListAgent;
  setChat: (update: (chat: ChatRecord) => ChatRecord) => void;
  /** The first message handed over by the screen that created this chat. */
  handedOver?: PendingOutbound | undefined;
}

export function ChatConversation({ chat, agent, setChat, handedOver }: ChatConversationProps) {
  const { dataSource, localStore } = useAgentChatWorkspace();
  const { data: appSettings } = useAppSettings();
  const history = useChatHistory(chat);
  const resumeTask = (history.resumeA2aTaskId ?? chat.resumeA2aTaskId ?? '').trim();

  const errorRef = useRef<string | undefined>(undefined);
  // The ids of the messages there were when a resumption started, kept after it ended until the
  // drawn messages (which lag the chat by up to one throttle interval) hold the merged answer.
  const [resumption, setResumption] = useState<
    { known: ReadonlySet<string>; running: boolean } | undefined
  >(undefined);
  const resumeKnown = resumption?.known;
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

  const links = useMemo(() => new TransportLinks(), []);
  useEffect(() => {
    links.setResumeTaskId(resumeTask);
  }, [links, resumeTask]);
  const onTaskId = sync.onA2aTaskIdDiscovered;
  useEffect(() => {
    links.setTaskIdHandler((found) => void onTaskId(found));
  }, [links, onTaskId]);
  const getAccessToken = dataSource.getAccessToken;
  const transport = useMemo(
    () =>
      createAgentChatTransport({
        publicUrl: developmentPublicUrl(chat.publicUrl, appConfig.consoleApiOrigin),
        getAccessToken: () => getAccessToken(),
        readAttachmentForA2a,
        initialA2aContextId: chat.id,
        onA2aTaskIdDiscovered: (found) => links.onTaskId(found),
        getResumeA2aTaskId: () => links.resumeTaskId(),
        onA2aTaskCancel: (outcome) => links.onCancel(outcome),
      }),
    [chat.id, chat.publicUrl, getAccessToken, links],
  );
  // Whether this screen is still there; when it goes, its transport lets go of running replies.
  const live = useRef(false);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      transport.detach();
    };
  }, [transport]);
  const isLive = useCallback(() => live.current, []);
  const stopReply = useRef<ReturnType<typeof useReplyStop> | undefined>(undefined);

  const {
    messages,
    setMessages,
    sendMessage,
    regenerate,
    resumeStream,
    status,
    error,
    clearError,
    stop,
  } = useChat({
    id: chat.id,
    messages: chat.messages,
    transport,
    experimental_throttle: THROTTLE_MS,
    onFinish: ({ isAbort, isError, messages: finished }) => {
      if (!live.current) return;
      let next = withResumedReply(finished, resumeKnownRef.current);
      if (!isAbort) {
        next = withRequestError(next, isError ? (errorRef.current ?? 'Task failed') : undefined);
      }
      next = stopReply.current?.markFinished(next, isAbort) ?? next;
      // A cancel outcome may land before the next render: it must change these messages.
      messagesRef.current = next;
      if (next !== finished) setMessagesRef.current(next);
      setChat((open) => ({ ...open, messages: next }));
      void syncRef.current.onRequestFinished(next);
    },
    onError: (failure) => {
      errorRef.current = failure.message;
    },
  });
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

  // A history window that arrived is taken over unless the chat is busy or already holds more.
  const loadedHistory = history.messages;
  useEffect(() => {
    if (!loadedHistory) return;
    const current = messagesRef.current;
    if (loadedHistory === current || loadedHistory.length < current.length) return;
    if (status !== 'ready' && current.length > 0) return;
    setMessages(loadedHistory);
  }, [loadedHistory, status, setMessages]);

  // Sends one after the other.
  const queue = useRef<Promise<void>>(Promise.resolve());
  const [settings, setSettings] = useState<ChatSettings>(
    chat.chatSettings ?? defaultChatSettings(),
  );
  const settingsRef = useRef(settings);
  useEffect(() => {
    settingsRef.current = settings;
  }, [settings]);
  const enqueue = useCallback(
    (text: string, attachments: PendingAttachment[]) => {
      const trimmed = text.trim();
      const body = trimmed === '' && attachments.length > 0 ? ZERO_WIDTH_SPACE : trimmed;
      if (body === '') return;
      queue.current = queue.current
        .then(async () => {
          if (statusRef.current === 'error') clearError();
          await sendMessage({
            text: body,
            metadata: {
              orlune: {
                ...(attachments.length > 0 ? { attachments } : {}),
                a2aFeatures: {
                  reasoningEnabled: settingsRef.current.answerLogicEnabled,
                  toolsEnabled: settingsRef.current.toolCallingEnabled,
                },
              },
            },
          });
        })
        .catch(() => undefined);
    },
    [sendMessage, clearError],
  );

  // The first message of a chat created from the agent page or the draft, sent exactly once.
  const takePending = usePendingOutbound(chat.id, handedOver);
  const sentKeys = useRef(new Set<string>());
  useEffect(() => {
    if (status !== 'ready' || chat.id === '') return;
    const pending = takePending();
    if (!pending) return;
    const attachments = pending.attachments ?? [];
    if (pending.text.replaceAll(ZERO_WIDTH_SPACE, '').trim() === '' && attachments.length === 0)
      return;
    const key = JSON.stringify([chat.id, pending.text, attachments]);
    if (sentKeys.current.has(key)) return;
    sentKeys.current.add(key);
    enqueue(
      pending.text,
      attachments.map(({ localPath, name, kind }) => ({
        localPath,
        name: name || fileNameOf(localPath),
        kind: kind === 'image' || kind === 'file' ? kind : attachmentKind(name),
      })),
    );
  }, [status, chat.id, takePending, enqueue]);

  // A task still running when the chat was opened is followed to its end, once per chat and task.
  const resumed = useRef(new Set<string>());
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
        if (!live.current) return;
        resumeKnownRef.current = undefined;
        setResumption((current) => current && { ...current, running: false });
        links.setResumeTaskId('');
        resumeTried();
        setChat((open) => ({ ...open, resumeA2aTaskId: undefined }));
      });
  }, [resumeTask, status, chat.id, resumeStream, resumeTried, setChat, links, loadedHistory]);
  const shown = useMemo(() => withResumedReply(messages, resumeKnown), [messages, resumeKnown]);
  if (resumption && !resumption.running && shown === messages) setResumption(undefined);

  const onRegenerate = useCallback(() => {
    void syncRef.current.regenerateLastAnswer(() => regenerate());
  }, [regenerate]);

  const busy = status === 'submitted' || status === 'streaming';
  const root = useRef<HTMLDivElement>(null);
  useEscapeToStop(root, busy, replyStop.requestStop);
  const canSend = chat.publicUrl.trim() !== '' && (status === 'ready' || status === 'error');

  const onSend = (text: string, attachments: InputAttachment[]) => {
    void triggerHapticFeedback(appSettings?.tactileFeedback ?? true).catch(() => undefined);
    if (!canSend) return;
    enqueue(text, sentAttachments(attachments));
  };

  const onSettingsChange = (next: ChatSettings) => {
    setSettings(next);
    setChat((open) => ({ ...open, chatSettings: next }));
    localStore
      .saveChat({ ...chat, messages: messagesRef.current, chatSettings: next })
      .catch(() => undefined);
  };

  // Scrolling: to the end after a change while near it; the user scrolling away stops following.
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const lastScroll = useRef(0);
  const firstScroll = useRef(true);
  useEffect(() => {
    const element = scroller.current;
    if (!element || !following.current) return;
    const now = Date.now();
    if (busy && now - lastScroll.current < STREAM_SCROLL_MS) return;
    lastScroll.current = now;
    const behavior: ScrollBehavior = busy || firstScroll.current ? 'auto' : 'smooth';
    firstScroll.current = false;
    element.scrollTo?.({ top: element.scrollHeight, behavior });
  }, [messages, status, busy]);
  const onScroll = () => {
    const element = scroller.current;
    if (!element) return;
    following.current =
      element.scrollHeight - element.scrollTop - element.clientHeight <= NEAR_END_PX;
  };

  // Older turns, read when the marker above the first message comes near the visible area.
  const marker = useRef<HTMLDivElement>(null);
  const loadOlder = history.loadOlder;
  const hasOlder = history.hasOlder;
  const loadingOlder = history.loadingOlder;
  useEffect(() => {
    const element = marker.current;
    const root = scroller.current;
    if (!element || !root || !hasOlder || typeof IntersectionObserver === 'undefined')
      return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting) || loadingOlder) return;
        void loadOlder().then((older) => {
          if (older && older.length > 0) setMessages([...older, ...messagesRef.current]);
        });
      },
      { root, rootMargin: `${OLDER_MARKER_PX}px 0px 0px 0px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [hasOlder, loadingOlder, loadOlder, setMessages]);

  return (
    <div
      ref={root}
      data-chat={chat.id}
      style={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}
    >
      <div
        ref={scroller}
        onScroll={onScroll}
        data-chat-scroll=""
        style={{ flex: 1, overflowY: 'auto', minHeight: 0, padding: '16px 24px' }}
      >
        <div style={{ maxWidth: 800, margin: '0 auto' }}>
          {hasOlder ? <div ref={marker} data-older-marker="" style={{ height: 1 }} /> : null}
          <MessageList
            messages={shown}
            status={status}
            error={error}
            agent={agent}
            regenerate={onRegenerate}
            historyLoadingInitial={history.loading}
            historySkeletonCount={history.placeholderCount}
            chatId={chat.id}
          />
        </div>
      </div>
      <div style={INPUT_COLUMN_STYLE}>
        <ChatInput
          canSend={canSend}
          busy={busy}
          settings={settings}
          onSettingsChange={onSettingsChange}
          onSend={onSend}
          onStop={replyStop.requestStop}
        />
      </div>
    </div>
  );
}
