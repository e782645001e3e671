import { useMutation, useQueryClient } from '@tanstack/react-query';
import { createSessionMutations } from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';

/** Deletes a chat from the session service, or from the local chat store for a local one. */
export function useDeleteChat() {
  const { service, localStore } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  return useMutation(createSessionMutations(queryClient, { service, localStore }).delete());
}
