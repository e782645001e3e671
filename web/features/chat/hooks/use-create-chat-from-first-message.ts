import { useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import {
  createChatFromFirstMessage,
  type ChatAgent,
  type CreatedChat,
  type PendingOutbound,
} from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';
import { handOverState } from './hand-over';
import { pageSessionStorage } from './page-session-storage';

/**
 * Creates a chat from the first message sent on the agent page, and moves to it (replacing the
 * route). Answers the new chat with its pending message, or nothing when the agent has no id or
 * public URL.
 */
export function useCreateChatFromFirstMessage(agent: ChatAgent) {
  const { dataSource } = useAgentChatWorkspace();
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  return useCallback(
    async (message: PendingOutbound): Promise<CreatedChat | undefined> => {
      const created = await createChatFromFirstMessage({
        agent,
        message,
        dataSource,
        queryClient,
        sessionStorage: pageSessionStorage(),
      });
      // Handed over directly as well: session storage may refuse to keep it.
      if (created) {
        await navigate(created.route, {
          replace: true,
          state: handOverState(created.chat.id, created.pending),
        });
      }
      return created;
    },
    [agent, dataSource, queryClient, navigate],
  );
}
