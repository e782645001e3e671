import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { useAgentLaunchNotifications } from '@/features/agents';
import { onNotificationActivated } from '@/lib/notifications';

/** Sends the agents' launch notices, and opens the page of a desktop notification the user clicks. */
export function DesktopNotifications() {
  const navigate = useNavigate();
  useAgentLaunchNotifications();
  useEffect(() => {
    const unlisten = onNotificationActivated((route) => void navigate(route));
    return () => void unlisten.then((stop) => stop());
  }, [navigate]);
  return null;
}
