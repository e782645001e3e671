import type { SessionRecord } from '@/lib/sessions';
import { chatHref } from './chat-search-rows';

export const AGENTS_FOLDED_COUNT = 5;
export const SKELETON_COUNT = 5;

/** Whether unfolding the agents would show anything more: more than the folded rows, or a page still to load. */
export function hasMoreAgents(shown: number, morePages: boolean): boolean {
  return shown > AGENTS_FOLDED_COUNT || morePages;
}

export interface SidebarAgent {
  id: string;
  name: string;
  local: boolean;
}

export interface SidebarChat {
  id: string;
  agentId: string;
  name: string;
  local: boolean;
}

/** Local agents first, then the cloud ones; entries without an id are dropped. */
export function mergeAgents(
  local: readonly { id: string; name: string }[],
  cloud: readonly { id: string; name: string }[],
): SidebarAgent[] {
  return [
    ...local.map((agent) => ({ id: agent.id, name: agent.name, local: true })),
    ...cloud.map((agent) => ({ id: agent.id, name: agent.name, local: false })),
  ].filter((agent) => typeof agent.id === 'string' && agent.id !== '');
}

/** Local chats first, then the cloud sessions; entries without an id and an agent are dropped. */
export function mergeChats(
  local: readonly { id: string; agentId: string; name: string }[],
  cloud: readonly Pick<SessionRecord, 'id' | 'agentId' | 'name'>[],
): SidebarChat[] {
  return [
    ...local.map((chat) => ({ id: chat.id, agentId: chat.agentId, name: chat.name, local: true })),
    ...cloud.map((chat) => ({ id: chat.id, agentId: chat.agentId, name: chat.name, local: false })),
  ].filter((chat) => chat.id !== '' && chat.agentId !== '');
}

/** The sidebar item id, which is also the route, of an agent; the id is used as it is. */
export function agentItemId(agent: SidebarAgent): string {
  return `${agent.local ? '/local-chat' : '/chat'}?agentId=${agent.id}`;
}

export function chatItemId(chat: SidebarChat): string {
  return chatHref(chat.agentId, chat.id, chat.local);
}

/** The current path, and "?" with the query when the address has one. */
export function routeKey(pathname: string, search: string): string {
  const query = search.startsWith('?') ? search.slice(1) : search;
  return query === '' ? pathname : `${pathname}?${query}`;
}
