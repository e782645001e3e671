import type { ChatStatus, UIMessage } from 'ai';
import { useEffect, useRef } from 'react';

/** Within this distance of the end the view follows new messages. */
export const NEAR_END_PX = 96;
/** While a reply streams the view follows it at most this often. */
export const STREAM_SCROLL_MS = 200;

/**
 * Scrolling of the message list: to the end after a change while the view is near it (at once
 * right after opening and while a reply streams, else smoothly); the user scrolling away stops
 * the following until they come back.
 */
export function useFollowStream(messages: UIMessage[], status: ChatStatus) {
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const lastScroll = useRef(0);
  const firstScroll = useRef(true);
  const busy = status === 'submitted' || status === 'streaming';
  useEffect(() => {
    const element = scroller.current;
    if (!element || !following.current) return;
    const now = Date.now();
    if (busy && now - lastScroll.current < STREAM_SCROLL_MS) return;
    lastScroll.current = now;
    const behavior: ScrollBehavior = busy || firstScroll.current ? 'auto' : 'smooth';
    firstScroll.current = false;
    element.scrollTo?.({ top: element.scrollHeight, behavior });
  }, [messages, status, busy]);
  const onScroll = () => {
    const element = scroller.current;
    if (!element) return;
    following.current =
      element.scrollHeight - element.scrollTop - element.clientHeight <= NEAR_END_PX;
  };
  return { scroller, onScroll };
}
