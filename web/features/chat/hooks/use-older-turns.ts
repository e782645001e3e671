import type { UIMessage } from 'ai';
import { useEffect, useRef, type RefObject } from 'react';
import type { ChatController } from './use-chat-controller';

/** Older turns are read when their marker comes this close to the visible area. */
export const OLDER_MARKER_PX = 48;

export interface OlderTurns {
  hasOlder: boolean;
  loadingOlder: boolean;
  loadOlder: () => Promise<UIMessage[] | undefined>;
}

/**
 * Older turns of the history, read when the marker above the first message comes near the visible
 * area of `scroller` and put before the chat's messages. Answers the marker's ref.
 */
export function useOlderTurns(
  scroller: RefObject<HTMLDivElement | null>,
  { hasOlder, loadingOlder, loadOlder }: OlderTurns,
  { setMessages, messagesRef }: ChatController,
) {
  const marker = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = marker.current;
    const root = scroller.current;
    if (!element || !root || !hasOlder || typeof IntersectionObserver === 'undefined')
      return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting) || loadingOlder) return;
        void loadOlder().then((older) => {
          if (older && older.length > 0) setMessages([...older, ...messagesRef.current]);
        });
      },
      { root, rootMargin: `${OLDER_MARKER_PX}px 0px 0px 0px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [scroller, hasOlder, loadingOlder, loadOlder, setMessages, messagesRef]);
  return marker;
}
