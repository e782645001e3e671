// One open chat: the chat controller on the agent's transport, the history taken over from the
// agent, the pending first message sent once, the reconnect to a running task, regeneration, the
// stop of a reply, the message list with its scrolling rules (a window of turns drawn a turn at a
// time), and the input. Each job is a hook of its own (hooks/); this component only composes them.
// A chat left while a reply runs lets go of it: nothing from the stream reaches the closed screen
// or is saved from it, and the agent's task runs on for the reopened chat to resume.
import { useRef } from 'react';
import { triggerHapticFeedback, useAppSettings } from '@/lib/prefs';
import type { ChatRecord, PendingOutbound } from '@/lib/sessions';
import { ChatInput, INPUT_COLUMN_STYLE, sentAttachments, type InputAttachment } from './chat-input';
import { chatDraftId } from './drafts/draft-store';
import {
  useChatController,
  useChatHistory,
  useChatSettings,
  useDrawnMessages,
  useEscapeToStop,
  useFollowStream,
  useHistoryTakeOver,
  useOlderTurns,
  usePendingFirstMessage,
  useSendQueue,
  useTaskResume,
  type SetChat,
} from './hooks';
import { JumpToLatest } from './jump-to-latest';
import { MessageList, type MessageListAgent } from './message-list/message-list';
import { ReplyAnnouncer } from './reply-announcer';

// What is brought into view (by focus, or a click of an automation) stays clear of the
// jump-to-latest button floating over the bottom of the list.
const SCROLLER_STYLE = {
  flex: 1,
  overflowY: 'auto',
  minHeight: 0,
  padding: '16px 24px',
  scrollPaddingBottom: 64,
} as const;

export interface ChatConversationProps {
  chat: ChatRecord;
  agent: MessageListAgent;
  setChat: SetChat;
  /** The first message handed over by the screen that created this chat. */
  handedOver?: PendingOutbound | undefined;
}

export function ChatConversation({ chat, agent, setChat, handedOver }: ChatConversationProps) {
  const { data: appSettings } = useAppSettings();
  const history = useChatHistory(chat);
  const controller = useChatController(chat, setChat);
  const { messages, status, error, busy, replyStop } = controller;
  useHistoryTakeOver(history.messages, controller);
  const shown = useTaskResume({ chat, setChat, history, controller });
  const { settings, settingsRef, changeSettings } = useChatSettings(
    chat,
    setChat,
    controller.messagesRef,
  );
  const enqueue = useSendQueue(controller, settingsRef);
  usePendingFirstMessage(chat.id, handedOver, status, enqueue);
  const { scroller, onScroll, awayFromEnd, followFromNow, jumpToLatest } = useFollowStream(
    messages,
    status,
  );
  const drawn = useDrawnMessages(shown, scroller);
  // Older turns are asked for only once the turns already here are all drawn: a half-drawn
  // window leaves the marker in view and would read one window more on every opening.
  const olderWanted = history.hasOlder && drawn.length === shown.length;
  const marker = useOlderTurns(scroller, { ...history, hasOlder: olderWanted }, controller);
  const root = useRef<HTMLDivElement>(null);
  useEscapeToStop(root, busy, replyStop.requestStop);

  const canSend = chat.publicUrl.trim() !== '' && (status === 'ready' || status === 'error');
  const onSend = (text: string, attachments: InputAttachment[]) => {
    void triggerHapticFeedback(appSettings?.tactileFeedback ?? true).catch(() => undefined);
    if (!canSend) return;
    followFromNow();
    enqueue(text, sentAttachments(attachments));
  };

  return (
    <div
      ref={root}
      data-chat={chat.id}
      style={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}
    >
      <div style={{ position: 'relative', flex: 1, minHeight: 0, display: 'flex' }}>
        <div ref={scroller} onScroll={onScroll} data-chat-scroll="" style={SCROLLER_STYLE}>
          <div style={{ maxWidth: 800, margin: '0 auto' }}>
            {olderWanted ? <div ref={marker} data-older-marker="" style={{ height: 1 }} /> : null}
            <MessageList
              messages={drawn}
              status={status}
              error={error}
              agent={agent}
              regenerate={controller.regenerateLastAnswer}
              historyLoadingInitial={history.loading}
              historySkeletonCount={history.placeholderCount}
              chatId={chat.id}
              onChoose={canSend ? (choice) => onSend(choice, []) : undefined}
            />
          </div>
        </div>
        {awayFromEnd && shown.length > 0 ? <JumpToLatest onJump={jumpToLatest} /> : null}
      </div>
      <ReplyAnnouncer status={status} messages={shown} error={error} />
      <div style={INPUT_COLUMN_STYLE}>
        <ChatInput
          canSend={canSend}
          busy={busy}
          settings={settings}
          onSettingsChange={changeSettings}
          onSend={onSend}
          onStop={replyStop.requestStop}
          draftId={chatDraftId(chat.id)}
        />
      </div>
    </div>
  );
}
