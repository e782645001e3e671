// The keyboard shortcuts of the app: one table, read by the handlers and by the settings page that
// lists them. Shortcuts with Ctrl work everywhere, since no text field uses those keys; a plain key
// acts only when the focus is not in a field, where it would be typed.

export type ShortcutId = 'newChat' | 'searchChats' | 'settings' | 'focusInput' | 'stopReply';

export interface Shortcut {
  id: ShortcutId;
  /** The keys as the settings page shows them, pressed together. */
  keys: readonly string[];
}

export const SHORTCUTS: readonly Shortcut[] = [
  { id: 'newChat', keys: ['Ctrl', 'N'] },
  { id: 'searchChats', keys: ['Ctrl', 'K'] },
  { id: 'settings', keys: ['Ctrl', ','] },
  { id: 'focusInput', keys: ['/'] },
  { id: 'stopReply', keys: ['Esc'] },
];

// Matched by the key's place on the keyboard, so they work in any layout (Ctrl+N is Ctrl+Т in
// the Russian one).
const WITH_CTRL: Readonly<Record<string, ShortcutId>> = {
  KeyN: 'newChat',
  KeyK: 'searchChats',
  Comma: 'settings',
};

// Key presses that carry no place on the keyboard (an on-screen keyboard, remote or injected
// input) are matched by the character instead.
const WITH_CTRL_BY_KEY: Readonly<Record<string, ShortcutId>> = {
  n: 'newChat',
  k: 'searchChats',
  ',': 'settings',
};

function ctrlShortcut(event: KeyboardEvent): ShortcutId | null {
  if (event.shiftKey) return null;
  if (event.code === '' || event.code === 'Unidentified') {
    return WITH_CTRL_BY_KEY[event.key.toLowerCase()] ?? null;
  }
  return WITH_CTRL[event.code] ?? null;
}

const MODAL = '[aria-modal="true"], [role="alertdialog"], [role="menu"]';

/** A place where a plain key is typed: a text field, a text area or editable content. */
export function isTextEntry(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (
    target.isContentEditable ||
    target.closest('[contenteditable="true"], [contenteditable=""]')
  ) {
    return true;
  }
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLSelectElement) return true;
  return (
    target instanceof HTMLInputElement &&
    !['button', 'checkbox', 'radio', 'range', 'submit', 'reset', 'image', 'color', 'file'].includes(
      target.type,
    )
  );
}

/**
 * The shortcut a key press stands for, or null. Escape is left to the chat, which stops a reply
 * with it only while one runs; an open dialog or menu keeps every key.
 */
export function shortcutOf(event: KeyboardEvent): ShortcutId | null {
  if (event.defaultPrevented || event.isComposing || event.altKey || event.metaKey) return null;
  if (document.querySelector(MODAL)) return null;
  if (event.ctrlKey) return ctrlShortcut(event);
  if (event.key === '/' && !isTextEntry(event.target)) return 'focusInput';
  return null;
}
