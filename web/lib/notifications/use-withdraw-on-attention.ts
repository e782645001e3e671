import { useEffect } from 'react';
import { withdrawDesktopNotification } from './desktop-notifications';

/**
 * Takes back the desktop notice `id` once the user looks at the page it is about: when the page
 * opens with its window focused, and each time the window gets the focus back while it is open.
 * A notice read in the app is no longer news in the system's list.
 */
export function useWithdrawOnAttention(id: string | undefined): void {
  useEffect(() => {
    if (!id) return undefined;
    const withdraw = () => {
      if (document.hasFocus()) void withdrawDesktopNotification(id);
    };
    withdraw();
    window.addEventListener('focus', withdraw);
    return () => window.removeEventListener('focus', withdraw);
  }, [id]);
}
