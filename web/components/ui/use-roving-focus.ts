import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
} from 'react';

/** The attribute that makes an element one entry of the roving list around it. */
export const ROVING_ITEM = 'data-roving-item';
const ITEMS = `[${ROVING_ITEM}]`;
/** Marks the entry focused last, the one Tab comes back to. */
const LAST = 'data-roving-last';

type Move = (index: number, count: number) => number;

const MOVES: Partial<Record<string, Move>> = {
  ArrowDown: (index, count) => Math.min(index + 1, count - 1),
  ArrowUp: (index) => Math.max(index - 1, 0),
  Home: () => 0,
  End: (_, count) => count - 1,
};

const stopAmong = (list: HTMLElement[]) => list.find((item) => item.hasAttribute(LAST)) ?? list[0];

export interface RovingFocus<T extends HTMLElement> {
  /** The list's element: its entries are the elements inside with `data-roving-item`. */
  attach: (element: T | null) => void;
  onKeyDown: (event: KeyboardEvent<T>) => void;
  onFocus: (event: FocusEvent<T>) => void;
  /** Moves the focus to the list's stop; false when the list has no entry. */
  focusStop: () => boolean;
}

/**
 * A list that is one Tab stop: Up and Down move between its entries, Home and End go to the
 * first and the last, and Tab comes back to the entry focused last (the first before any).
 * Entries come and go with the data and as groups fold, so the stop is kept from the page
 * itself rather than from the list's props; entries leaving (inert) are skipped. When the entry
 * that holds the focus goes away (a deleted chat), the focus moves to the entry now in its place
 * rather than falling out of the page.
 */
export function useRovingFocus<T extends HTMLElement>(): RovingFocus<T> {
  // Held in state, so that the watch starts once the list is attached.
  const [root, setRoot] = useState<T | null>(null);
  // The entry holding the focus (or containing what holds it) and its place in the list.
  const holder = useRef<{ entry: HTMLElement; index: number } | null>(null);

  const entries = useCallback(
    () =>
      root
        ? [...root.querySelectorAll<HTMLElement>(ITEMS)].filter((item) => !item.closest('[inert]'))
        : [],
    [root],
  );

  const sync = useCallback(() => {
    const list = entries();
    const stop = stopAmong(list);
    for (const item of list) {
      const tabIndex = item === stop ? 0 : -1;
      if (item.tabIndex !== tabIndex) item.tabIndex = tabIndex;
    }
  }, [entries]);

  useEffect(() => {
    if (!root) return;
    sync();
    const refocus = () => {
      const held = holder.current;
      if (!held || held.entry.isConnected) return;
      holder.current = null;
      const focus = document.activeElement;
      if (focus && focus !== document.body) return;
      const list = entries();
      list[Math.min(held.index, list.length - 1)]?.focus();
    };
    // Focus that moves elsewhere in the page ends the hold; focus lost with a removed entry, or
    // with the window (a native confirmation over it), does not.
    const onFocusOut = (event: globalThis.FocusEvent) => {
      const next = event.relatedTarget;
      if (next instanceof Node && root.contains(next)) return;
      const left = event.target;
      queueMicrotask(() => {
        if (left instanceof Node && left.isConnected && document.hasFocus()) holder.current = null;
      });
    };
    root.addEventListener('focusout', onFocusOut);
    const observer = new MutationObserver(() => {
      sync();
      refocus();
    });
    observer.observe(root, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['tabindex', 'inert'],
    });
    return () => {
      observer.disconnect();
      root.removeEventListener('focusout', onFocusOut);
    };
  }, [root, sync, entries]);

  const onKeyDown = (event: KeyboardEvent<T>) => {
    const move = MOVES[event.key];
    if (!move || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const list = entries();
    const index = list.indexOf(event.target as HTMLElement);
    if (index < 0) return;
    event.preventDefault();
    list[move(index, list.length)]?.focus();
  };

  const onFocus = (event: FocusEvent<T>) => {
    const target = event.target as HTMLElement;
    // Focus from a menu drawn elsewhere still bubbles here through React; only the list counts.
    if (!root?.contains(target)) return;
    const entry = target.closest<HTMLElement>(ITEMS);
    if (entry && root.contains(entry)) {
      holder.current = { entry, index: entries().indexOf(entry) };
    }
    if (target.matches(ITEMS)) {
      for (const item of root.querySelectorAll(`[${LAST}]`)) item.removeAttribute(LAST);
      target.setAttribute(LAST, '');
      sync();
    }
  };

  const focusStop = () => {
    const stop = stopAmong(entries());
    stop?.focus();
    return stop !== undefined;
  };

  return { attach: setRoot, onKeyDown, onFocus, focusStop };
}
