import type { KeyboardEvent } from 'react';

/**
 * Whether a key press asks for the context menu of what has the focus: the menu key, or
 * Shift+F10 on keyboards without one.
 */
export function isMenuKey(event: KeyboardEvent): boolean {
  return event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10');
}

/** What a row with a menu tells assistive technology about the keys that open it. */
export const ROW_MENU_KEYS = 'Shift+F10';
