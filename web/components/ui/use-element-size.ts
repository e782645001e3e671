import { useEffect, useState, type RefObject } from 'react';

/** Re-renders when the element changes size (where ResizeObserver exists); returns a change counter. */
export function useResizeTick(ref: RefObject<HTMLElement | null>): number {
  const [tick, setTick] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') {
      return;
    }
    const observer = new ResizeObserver(() => setTick((value) => value + 1));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return tick;
}
