import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
// The session modules themselves rather than the sessions index, which also carries the chat's
// history reading and with it the agent protocol client: the sidebar is part of every screen.
import { createLocalChatStore } from '@/lib/sessions/chat-store';
import {
  createSessionMutations,
  createSessionQueries,
  type SessionQueryDeps,
} from '@/lib/sessions/queries';
import { sessionService } from '@/lib/sessions/session-service';
import { mergeChats } from './sidebar-entries';

// The page's chat sources: the session service and the local chat store in the app store file.
const deps: SessionQueryDeps = { service: sessionService, localStore: createLocalChatStore() };
export const sidebarSessionQueries = createSessionQueries(deps);

/**
 * The chats of the sidebar: the local ones (none while local agents are off) followed by the first
 * 100 sessions of the project, in the service's order.
 */
export function useSidebarChats() {
  const sessions = useQuery(sidebarSessionQueries.allSessions(''));
  const local = useQuery(sidebarSessionQueries.allLocalChats(''));
  const items = useMemo(
    () => mergeChats(local.data?.items ?? [], sessions.data?.items ?? []),
    [local.data, sessions.data],
  );
  return { items, loading: sessions.isLoading };
}

export function useDeleteSidebarChat() {
  const queryClient = useQueryClient();
  return useMutation(createSessionMutations(queryClient, deps).delete());
}

/** Every session of the project matching the search text, read on every change of it. */
export function useChatSearch(search: string, enabled: boolean) {
  return useQuery({ ...sidebarSessionQueries.allSessions(search), enabled });
}
