// The chats of the default chat workspace: sessions of the session service.
import type { QueryClient } from '@tanstack/react-query';
import { getFreshAccessToken } from '../auth';
import { invalidateChatLists } from './queries';
import { chatTitleFromMessage, sessionToChatRecord, type ChatRecord } from './records';
import { storePendingOutbound, type PendingOutbound } from './pending-outbound';
import { sessionService, type SessionService } from './session-service';

export const FAILED_TO_CREATE_SESSION = 'Failed to create session';

export interface NewChat {
  agentId: string;
  name: string;
  publicUrl: string;
  agentNameForIcon?: string | undefined;
}

export interface ChatDataSource {
  /** The chat of a session, without messages and public URL; nothing when there is none. */
  getChatById(id: string): Promise<ChatRecord | undefined>;
  /** A new session for the chat; fails with "Failed to create session" when none came back. */
  addChat(chat: NewChat): Promise<ChatRecord>;
  getAccessToken(): Promise<string | undefined>;
}

export function createSessionDataSource(
  service: SessionService = sessionService,
  getAccessToken: () => Promise<string | undefined> = getFreshAccessToken,
): ChatDataSource {
  return {
    async getChatById(id) {
      const session = await service.getSession(id);
      return session ? sessionToChatRecord(session) : undefined;
    },
    async addChat({ agentId, name, publicUrl, agentNameForIcon }) {
      const session = await service.createSession({ name, agentId });
      if (!session) throw new Error(FAILED_TO_CREATE_SESSION);
      return sessionToChatRecord(session, { publicUrl, agentNameForIcon });
    },
    getAccessToken,
  };
}

export interface ChatAgent {
  id?: string | undefined;
  name?: string | undefined;
  publicUrl?: string | undefined;
}

/** An opened chat with the agent's current public URL and its name for the picture. */
export function withAgent(chat: ChatRecord, agent: ChatAgent): ChatRecord {
  const current = (agent.publicUrl ?? '').trim();
  return {
    ...chat,
    publicUrl: current !== '' ? current : chat.publicUrl,
    agentNameForIcon: chat.agentNameForIcon || agent.name || undefined,
  };
}

export function chatRoute(agentId: string, chatId: string): string {
  return `/chat?agentId=${encodeURIComponent(agentId)}&chatId=${encodeURIComponent(chatId)}`;
}

export interface CreatedChat {
  chat: ChatRecord;
  pending: PendingOutbound;
  /** Where the new chat lives; the screen replaces its route with it. */
  route: string;
}

/**
 * Creates a chat from its first message: titled by the message, its session created, the message
 * kept for the new chat's screen and the chat lists refreshed. Nothing happens for an agent without
 * an id or a public URL.
 */
export async function createChatFromFirstMessage(options: {
  agent: ChatAgent;
  message: PendingOutbound;
  dataSource: Pick<ChatDataSource, 'addChat'>;
  queryClient: QueryClient;
  sessionStorage?: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'> | undefined;
}): Promise<CreatedChat | undefined> {
  const { agent, message } = options;
  const agentId = agent.id ?? '';
  const publicUrl = (agent.publicUrl ?? '').trim();
  if (agentId === '' || publicUrl === '') return undefined;
  const chat = await options.dataSource.addChat({
    agentId,
    name: chatTitleFromMessage(message.text, agent.name),
    publicUrl,
    agentNameForIcon: agent.name,
  });
  storePendingOutbound(options.sessionStorage, chat.id, message);
  await invalidateChatLists(options.queryClient, agentId);
  return { chat, pending: message, route: chatRoute(agentId, chat.id) };
}
