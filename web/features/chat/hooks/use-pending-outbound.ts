import { useCallback, useRef } from 'react';
import { takePendingOutbound, type PendingOutbound } from '@/lib/sessions';
import { pageSessionStorage } from './page-session-storage';

/**
 * The first message of a chat created from the agent page, to send once when the chat's screen is
 * ready: the one handed over directly, or else the one kept in session storage (a remounted
 * screen). Either way the storage entry is removed, and a second `take` answers nothing.
 */
export function usePendingOutbound(chatId: string, handedOver: PendingOutbound | undefined) {
  const taken = useRef<string | undefined>(undefined);
  return useCallback((): PendingOutbound | undefined => {
    if (chatId === '' || taken.current === chatId) return undefined;
    taken.current = chatId;
    const stored = takePendingOutbound(pageSessionStorage(), chatId);
    return handedOver ?? stored;
  }, [chatId, handedOver]);
}
