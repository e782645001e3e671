import { useEffect, useSyncExternalStore } from 'react';

// Whether a route's screen has been on screen in this page: until then, code still on its way
// waits behind the view the page was pre-rendered with.
let drawn = false;
const listeners = new Set<() => void>();

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useFirstScreenDrawn(): boolean {
  return useSyncExternalStore(
    subscribe,
    () => drawn,
    () => drawn,
  );
}

/** Rendered beside a screen: inside the same boundary, it commits only once the screen does. */
export function FirstScreenMark(): null {
  useEffect(() => {
    if (!drawn) {
      drawn = true;
      listeners.forEach((listener) => listener());
    }
  }, []);
  return null;
}
