import type { ChatStatus, UIMessage } from 'ai';
import { useCallback, useEffect, useRef, useState } from 'react';

/** Within this distance of the end the view follows new messages. */
export const NEAR_END_PX = 96;
/** While a reply streams the view follows it at most this often. */
export const STREAM_SCROLL_MS = 200;

/**
 * Scrolling of the message list: to the end after a change while the view is near it (at once
 * right after opening and while a reply streams, else smoothly); the user scrolling away stops
 * the following until they come back, send a message, or jump to the latest.
 */
export function useFollowStream(messages: UIMessage[], status: ChatStatus) {
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const lastScroll = useRef(0);
  const firstScroll = useRef(true);
  const trailing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [awayFromEnd, setAwayFromEnd] = useState(false);
  const busy = status === 'submitted' || status === 'streaming';

  const scrollToEnd = useCallback((behavior: ScrollBehavior) => {
    const element = scroller.current;
    if (!element) return;
    lastScroll.current = Date.now();
    element.scrollTo?.({ top: element.scrollHeight, behavior });
  }, []);

  useEffect(() => {
    if (!scroller.current || !following.current) return;
    // While streaming, a change too soon after the last scroll is caught up with a little later,
    // so the last piece of a burst is never left below the view.
    const wait = busy ? lastScroll.current + STREAM_SCROLL_MS - Date.now() : 0;
    if (wait > 0) {
      trailing.current ??= setTimeout(() => {
        trailing.current = undefined;
        if (following.current) scrollToEnd('auto');
      }, wait);
      return;
    }
    const behavior: ScrollBehavior = busy || firstScroll.current ? 'auto' : 'smooth';
    firstScroll.current = false;
    scrollToEnd(behavior);
  }, [messages, status, busy, scrollToEnd]);
  useEffect(() => () => clearTimeout(trailing.current), []);

  const onScroll = () => {
    const element = scroller.current;
    if (!element) return;
    const near = element.scrollHeight - element.scrollTop - element.clientHeight <= NEAR_END_PX;
    following.current = near;
    setAwayFromEnd(!near);
  };

  /** The user sent a message: it and the reply come into view, wherever the view was. */
  const followFromNow = useCallback(() => {
    following.current = true;
    setAwayFromEnd(false);
  }, []);

  /** The "jump to the latest" action: to the end now, and following again. */
  const jumpToLatest = useCallback(() => {
    followFromNow();
    scrollToEnd(busy ? 'auto' : 'smooth');
  }, [followFromNow, scrollToEnd, busy]);

  return { scroller, onScroll, awayFromEnd, followFromNow, jumpToLatest };
}
