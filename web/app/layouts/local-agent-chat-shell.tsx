import { Outlet } from 'react-router';

/** Local chats use the chat page without the chat layout around it. */
export function LocalAgentChatShell() {
  return <Outlet />;
}
