import { useInfiniteQuery } from '@tanstack/react-query';
import { useMemo } from 'react';
import { createSessionQueries } from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';

/** One agent's chats, 10 a page, polled while the agent page lists them. */
export function useChatsQuery(agentId: string) {
  const { service, localStore } = useAgentChatWorkspace();
  const queries = useMemo(
    () => createSessionQueries({ service, localStore }),
    [service, localStore],
  );
  return useInfiniteQuery(queries.sessions(agentId));
}
