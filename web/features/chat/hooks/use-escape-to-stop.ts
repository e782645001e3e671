// Escape stops a reply while it is written and the keyboard is in the chat: focus inside the chat,
// or on nothing at all (the input gives up focus while it is disabled during a reply). Escape
// stays with any dialog or menu that is open, and with keys another handler already took.
import { useEffect, type RefObject } from 'react';

const OVERLAYS = '[role="dialog"], [role="alertdialog"], [role="menu"], [aria-modal="true"]';

export function escapeStopsReply(event: KeyboardEvent, chat: Element | null): boolean {
  if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing || !chat) return false;
  if (document.querySelector(OVERLAYS)) return false;
  const focus = document.activeElement;
  return !focus || focus === document.body || chat.contains(focus);
}

export function useEscapeToStop(
  chat: RefObject<Element | null>,
  busy: boolean,
  onStop: () => void,
): void {
  useEffect(() => {
    if (!busy) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!escapeStopsReply(event, chat.current)) return;
      event.preventDefault();
      onStop();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [chat, busy, onStop]);
}
