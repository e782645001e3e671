import { useEffect, useState } from 'react';
import { isInsideShell } from './core';
import { isWindowFullscreen, onWindowResized } from './window';

export interface WindowMetrics {
  width: number;
  isFullscreen: boolean;
  insideShell: boolean;
}

function currentWidth(): number {
  return typeof window === 'undefined' ? 0 : window.innerWidth;
}

/**
 * The window's width and full-screen flag, re-read on resize, focus, return to
 * visibility and the shell's resized notification, one animation frame later.
 */
export function useWindowMetrics(): WindowMetrics {
  const insideShell = isInsideShell();
  const [width, setWidth] = useState(currentWidth);
  const [isFullscreen, setFullscreen] = useState(false);

  useEffect(() => {
    let active = true;
    let frame = 0;
    let unlisten: (() => void) | undefined;

    const refresh = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        setWidth(currentWidth());
        if (insideShell) {
          void isWindowFullscreen().then((value) => active && setFullscreen(value));
        }
      });
    };
    const onVisibility = () => {
      if (document.visibilityState === 'visible') {
        refresh();
      }
    };

    window.addEventListener('resize', refresh);
    window.addEventListener('focus', refresh);
    document.addEventListener('visibilitychange', onVisibility);
    void onWindowResized(refresh).then((stop) => (active ? (unlisten = stop) : stop()));
    refresh();

    return () => {
      active = false;
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', refresh);
      window.removeEventListener('focus', refresh);
      document.removeEventListener('visibilitychange', onVisibility);
      unlisten?.();
    };
  }, [insideShell]);

  return { width, isFullscreen: insideShell && isFullscreen, insideShell };
}
