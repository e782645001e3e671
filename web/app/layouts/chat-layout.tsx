import { Outlet } from 'react-router';
import { AgentChatWorkspaceProvider } from '@/features/chat';

/** The chat pages share one chat workspace backed by the session service. */
export function ChatLayout() {
  return (
    <AgentChatWorkspaceProvider>
      <Outlet />
    </AgentChatWorkspaceProvider>
  );
}
