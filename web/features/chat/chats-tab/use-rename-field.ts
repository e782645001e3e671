// The rename field of a chat row: Enter or leaving the field commits, Escape gives up. A field that
// has only just appeared or been focused ignores losing the focus: the menu that opened it is still
// closing and would take it away at once.
import { useCallback, useEffect, useRef, type FocusEvent, type KeyboardEvent } from 'react';

/** Leaving the field counts only this long after it appeared… */
export const RENAME_BLUR_AFTER_MOUNT_MS = 120;
/** …and this long after it got the focus. */
export const RENAME_BLUR_AFTER_FOCUS_MS = 100;

export interface RenameFieldHandlers {
  onCommit: (value: string) => void;
  onCancel: () => void;
}

export function useRenameField({ onCommit, onCancel }: RenameFieldHandlers) {
  const field = useRef<HTMLInputElement>(null);
  const mountedAt = useRef(0);
  const focusedAt = useRef(0);
  const done = useRef(false);

  useEffect(() => {
    mountedAt.current = performance.now();
    const input = field.current;
    if (!input) return;
    input.focus();
    input.select();
  }, []);

  const finish = useCallback((action: () => void) => {
    if (done.current) return;
    done.current = true;
    action();
  }, []);

  const onFocus = useCallback(() => {
    focusedAt.current = performance.now();
  }, []);

  const onBlur = useCallback(
    (event: FocusEvent<HTMLInputElement>) => {
      const now = performance.now();
      const settled =
        now - mountedAt.current >= RENAME_BLUR_AFTER_MOUNT_MS &&
        now - focusedAt.current >= RENAME_BLUR_AFTER_FOCUS_MS;
      if (settled) {
        const value = event.currentTarget.value;
        finish(() => onCommit(value));
        return;
      }
      const input = event.currentTarget;
      requestAnimationFrame(() => {
        if (!done.current && input.isConnected) input.focus();
      });
    },
    [finish, onCommit],
  );

  const onKeyDown = useCallback(
    (event: KeyboardEvent<HTMLInputElement>) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        const value = event.currentTarget.value;
        finish(() => onCommit(value));
      } else if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        finish(onCancel);
      }
    },
    [finish, onCommit, onCancel],
  );

  return { ref: field, onFocus, onBlur, onKeyDown };
}
