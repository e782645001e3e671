import type { UIMessage } from 'ai';
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';

/** A list of up to this many messages that arrives at once is drawn whole. */
export const DRAWN_AT_ONCE = 8;
/** Messages put before the drawn ones per task (one turn). */
export const DRAWN_PER_TASK = 2;

/**
 * The part of `messages` to draw: a window of history that arrives at once (the newest turns on
 * opening, older turns put before them) is drawn from its end a turn per task, so drawing it
 * never holds the main thread for long; messages added after the drawn ones are drawn at once.
 * While turns are put before the drawn ones, what the view of `scroller` shows stays in place:
 * its distance from the end of the list is kept.
 */
export function useDrawnMessages(
  messages: readonly UIMessage[],
  scroller: RefObject<HTMLElement | null>,
): readonly UIMessage[] {
  // The id of the first drawn message; the messages before it wait for their task.
  const [firstId, setFirstId] = useState<string | undefined>(undefined);
  const fromEnd = useRef<number | undefined>(undefined);

  let start = firstId === undefined ? -1 : messages.findIndex((m) => m.id === firstId);
  if (start === -1) start = messages.length <= DRAWN_AT_ONCE ? 0 : messages.length - DRAWN_PER_TASK;
  const startId = messages[start]?.id;
  if (startId !== firstId) setFirstId(startId);

  useEffect(() => {
    if (start === 0) return undefined;
    const timer = setTimeout(() => {
      const element = scroller.current;
      fromEnd.current = element ? element.scrollHeight - element.scrollTop : undefined;
      setFirstId(messages[Math.max(0, start - DRAWN_PER_TASK)]?.id);
    });
    return () => clearTimeout(timer);
  }, [start, messages, scroller]);

  useLayoutEffect(() => {
    const element = scroller.current;
    const kept = fromEnd.current;
    fromEnd.current = undefined;
    if (element && kept !== undefined) element.scrollTo?.({ top: element.scrollHeight - kept });
  }, [start, scroller]);

  return useMemo(() => (start === 0 ? messages : messages.slice(start)), [messages, start]);
}
