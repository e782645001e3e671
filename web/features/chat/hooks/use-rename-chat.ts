import { useMutation, useQueryClient } from '@tanstack/react-query';
import { createSessionMutations } from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';

/** Renames a chat (nothing is sent for a blank or unchanged name). */
export function useRenameChat() {
  const { service, localStore } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  return useMutation(createSessionMutations(queryClient, { service, localStore }).rename());
}
