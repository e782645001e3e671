export { SHORTCUTS, isTextEntry, shortcutOf, type Shortcut, type ShortcutId } from './shortcuts';
export { useShortcut } from './use-shortcut';
