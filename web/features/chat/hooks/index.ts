// The hooks the chat screen works with, one a file: the chat lists, creating and opening a chat
// and reading its history, and the jobs of one open chat (its controller on the transport, the
// session kept in step, the send queue, the first message, the resume of a running task, the stop
// of a reply, following the stream, loading older turns and drawing a window a turn at a time).
export { handOverState, handedOverMessage } from './hand-over';
export { twoFrames } from './two-frames';
export { useChatsQuery } from './use-chats-query';
export { useRenameChat } from './use-rename-chat';
export { useDeleteChat } from './use-delete-chat';
export { useCreateChatFromFirstMessage } from './use-create-chat-from-first-message';
export { usePendingOutbound } from './use-pending-outbound';
export {
  CHAT_NOT_FOUND,
  EMPTY_CHAT_REREAD_MS,
  useOpenChat,
  type OpenChat,
  type SetChat,
} from './use-open-chat';
export { useChatHistory, type ChatHistoryState } from './use-chat-history';
export { useChatSessionSync, type ChatMessagesAccess } from './use-chat-session-sync';
export { useChatTransport } from './use-chat-transport';
export { THROTTLE_MS, useChatController, type ChatController } from './use-chat-controller';
export { useHistoryTakeOver } from './use-history-take-over';
export { useTaskResume } from './use-task-resume';
export { useChatSettings } from './use-chat-settings';
export { useSendQueue } from './use-send-queue';
export { usePendingFirstMessage } from './use-pending-first-message';
export { NEAR_END_PX, STREAM_SCROLL_MS, useFollowStream } from './use-follow-stream';
export { OLDER_MARKER_PX, useOlderTurns } from './use-older-turns';
export { DRAWN_AT_ONCE, DRAWN_PER_TASK, useDrawnMessages } from './use-drawn-messages';
export { useReplyStop } from './use-reply-stop';
export { useEscapeToStop } from './use-escape-to-stop';
