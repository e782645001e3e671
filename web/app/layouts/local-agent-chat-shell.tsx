import { Outlet } from 'react-router';
import { AgentChatWorkspaceProvider } from '@/features/chat';

/** Local chats use the chat page without the chat layout's chrome, in a workspace of their own. */
export function LocalAgentChatShell() {
  return (
    <AgentChatWorkspaceProvider>
      <Outlet />
    </AgentChatWorkspaceProvider>
  );
}
