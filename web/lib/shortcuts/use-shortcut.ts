import { useEffect, useRef } from 'react';
import { shortcutOf, type ShortcutId } from './shortcuts';

/** Runs `action` when the shortcut `id` is pressed anywhere in the page, while mounted. */
export function useShortcut(id: ShortcutId, action: () => void, enabled = true): void {
  const latest = useRef(action);
  useEffect(() => {
    latest.current = action;
  });
  useEffect(() => {
    if (!enabled) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (shortcutOf(event) !== id) return;
      event.preventDefault();
      latest.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [id, enabled]);
}
