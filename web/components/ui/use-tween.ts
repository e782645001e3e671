import { useEffect, useRef, useState } from 'react';

export const easeOutCubic = (t: number) => 1 - (1 - t) ** 3;

/** A number in 0–1 that runs to `target` over `durationMs` along `easing`, once per change. */
export function useTween(target: 0 | 1, durationMs: number, easing: (t: number) => number): number {
  const [value, setValue] = useState<number>(target);
  const live = useRef<number>(target);

  useEffect(() => {
    const from = live.current;
    if (from === target) {
      return;
    }
    if (typeof requestAnimationFrame !== 'function') {
      live.current = target;
      return;
    }
    // A reversal midway takes the remaining share of the duration.
    const duration = durationMs * Math.abs(target - from);
    let start: number | undefined;
    let frame = 0;
    const tick = (now: number) => {
      start ??= now;
      const t = duration > 0 ? Math.min(1, (now - start) / duration) : 1;
      live.current = from + (target - from) * easing(t);
      setValue(live.current);
      if (t < 1) {
        frame = requestAnimationFrame(tick);
      }
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [target, durationMs, easing]);

  return value;
}
