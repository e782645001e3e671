// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export { chatEn, chatRu } from './translations';
export {
  AgentChatWorkspaceProvider,
  defaultChatWorkspaceConfig,
  defaultChatWorkspaceDataSource,
  useAgentChatWorkspace,
  type AgentChatWorkspace,
  type AgentChatWorkspaceProviderProps,
  type ChatListTab,
  type ChatWorkspaceConfig,
  type ChatWorkspaceDataSource,
  type HistoryLoadMode,
} from './workspace';
export {
  CHAT_NOT_FOUND,
  EMPTY_CHAT_REREAD_MS,
  twoFrames,
  useChatHistory,
  useChatSessionSync,
  useChatsQuery,
  useCreateChatFromFirstMessage,
  useDeleteChat,
  useOpenChat,
  usePendingOutbound,
  useRenameChat,
  type ChatHistoryState,
  type ChatMessagesAccess,
  type OpenChat,
} from './hooks';
