import { invoke } from '../core';

export interface AskOptions {
  message: string;
  title: string;
  kind: 'info' | 'warning';
  okLabel: string;
  cancelLabel: string;
}

export async function ask(options: AskOptions): Promise<boolean> {
  return (await invoke('dialog.ask', { ...options })) === true;
}

/** Paths the user picked: one, several or none. */
export async function openFiles(): Promise<string[]> {
  const picked = await invoke('dialog.open', {
    multiple: true,
    directory: false,
  });
  if (typeof picked === 'string') {
    return [picked];
  }
  return Array.isArray(picked) ? picked.filter((path) => typeof path === 'string') : [];
}
