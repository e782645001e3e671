// The records of a chat: the session as the session service keeps it, and the chat record the
// chat screen and the local chat store work with.
import type { UIMessage } from 'ai';
import { sessionMessageAnchors, type MessageAnchor } from './anchors';

/** A session of the session service, read leniently: absent texts are empty. */
export interface SessionRecord {
  id: string;
  name: string;
  description: string;
  logoUri: string;
  isArchived: boolean;
  agentId: string;
  createdAt: string;
  updatedAt: string;
  messageAnchors: MessageAnchor[];
}

export interface ChatSettings {
  toolCallingEnabled: boolean;
  answerLogicEnabled: boolean;
}

export interface ChatRecord {
  id: string;
  name: string;
  agentId: string;
  publicUrl: string;
  updatedTime: string;
  messages: UIMessage[];
  agentNameForIcon?: string | undefined;
  chatSettings: ChatSettings;
  orluneMessageAnchors?: MessageAnchor[] | undefined;
  /** A task of the last turn still running when the history was read. */
  resumeA2aTaskId?: string | undefined;
}

export const DEFAULT_CHAT_NAME = 'Chat';

export function defaultChatSettings(): ChatSettings {
  return { toolCallingEnabled: true, answerLogicEnabled: true };
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** Reads a session the service answered; one without a non-blank `id` gives nothing. */
export function parseSessionRecord(value: unknown): SessionRecord | undefined {
  if (!isRecord(value)) return undefined;
  const id = text(value.id).trim();
  if (id === '') return undefined;
  return {
    id,
    name: text(value.name),
    description: text(value.description),
    logoUri: text(value.logoUri ?? value.logo_uri),
    isArchived: (value.isArchived ?? value.is_archived) === true,
    agentId: text(value.agentId ?? value.agent_id),
    createdAt: text(value.createdAt ?? value.created_at),
    updatedAt: text(value.updatedAt ?? value.updated_at),
    messageAnchors: sessionMessageAnchors(value),
  };
}

export interface SessionChatExtras {
  publicUrl?: string | undefined;
  agentNameForIcon?: string | undefined;
  now?: () => Date;
}

/** The chat record of a session: no messages; a blank name reads "Chat". */
export function sessionToChatRecord(
  session: SessionRecord,
  extras: SessionChatExtras = {},
): ChatRecord {
  const now = extras.now ?? (() => new Date());
  return {
    id: session.id,
    name: session.name.trim() === '' ? DEFAULT_CHAT_NAME : session.name,
    agentId: session.agentId,
    publicUrl: extras.publicUrl ?? '',
    updatedTime: session.updatedAt !== '' ? session.updatedAt : now().toISOString(),
    messages: [],
    ...(extras.agentNameForIcon ? { agentNameForIcon: extras.agentNameForIcon } : {}),
    chatSettings: defaultChatSettings(),
    orluneMessageAnchors: session.messageAnchors,
  };
}

const TITLE_WORDS = 5;

/**
 * The title of a chat created by its first message: the message's first five words, else the
 * agent's name, else "Chat".
 */
export function chatTitleFromMessage(message: string, agentName: string | undefined): string {
  const words = message.replaceAll('\u200B', '').trim().split(/\s+/).filter(Boolean);
  const title = words.slice(0, TITLE_WORDS).join(' ');
  if (title !== '') return title;
  const name = (agentName ?? '').trim();
  return name !== '' ? name : DEFAULT_CHAT_NAME;
}
