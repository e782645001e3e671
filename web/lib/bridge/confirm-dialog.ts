import { isInsideShell } from './core';
import { loadFacility } from './facilities';

export interface ConfirmOptions {
  title: string;
  message: string;
  okLabel: string;
  cancelLabel: string;
  /** Destructive questions are asked as warnings. */
  destructive?: boolean | undefined;
}

/**
 * Asks a yes/no question: the shell's message dialog, or the browser's own
 * confirm box outside it. True only when the user confirms.
 */
export async function confirmDialog({
  title,
  message,
  okLabel,
  cancelLabel,
  destructive = false,
}: ConfirmOptions): Promise<boolean> {
  if (isInsideShell()) {
    try {
      const dialog = await loadFacility('dialog');
      return await dialog.ask({
        message,
        title,
        kind: destructive ? 'warning' : 'info',
        okLabel,
        cancelLabel,
      });
    } catch {
      return false;
    }
  }
  if (typeof window === 'undefined' || typeof window.confirm !== 'function') {
    return false;
  }
  return window.confirm(`${title}\n\n${message}`);
}
