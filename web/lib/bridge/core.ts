import type { CommandAnswer, CommandArgumentList, ShellCommand } from './commands';
import type { OrluneBridge, OsFacts } from './types';

function bridge(): OrluneBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__ORLUNE__;
}

/** True when the page runs inside the desktop shell rather than a plain browser. */
export function isInsideShell(): boolean {
  return bridge() !== undefined;
}

/** Operating-system facts published by the shell; empty in a plain browser. */
export function hostOs(): OsFacts {
  return (typeof window === 'undefined' ? undefined : window.__ORLUNE_OS__) ?? {};
}

/** Calls a shell command. Rejects when there is no shell to answer it. */
export function invoke<C extends ShellCommand>(
  cmd: C,
  ...[args = {}]: CommandArgumentList<C>
): Promise<CommandAnswer<C>> {
  const target = bridge();
  if (!target) {
    return Promise.reject(new Error(`Orlune shell is not available (command "${cmd}")`));
  }
  try {
    return target.invoke(cmd, args as Record<string, unknown>) as Promise<CommandAnswer<C>>;
  } catch (error) {
    return Promise.reject(error instanceof Error ? error : new Error(String(error)));
  }
}

/** Subscribes to a shell event; outside the shell nothing is ever delivered. */
export async function listen<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<() => void> {
  const target = bridge();
  if (!target) {
    return () => {};
  }
  return target.listen(event, (payload) => handler(payload as T));
}

/** Like `listen`, but a failed subscription counts as "nothing will arrive". */
export async function listenQuietly<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<() => void> {
  try {
    return await listen(event, handler);
  } catch {
    return () => {};
  }
}

/** Calls a command whose failure the page can live with; resolves undefined on any error. */
export async function invokeQuietly<C extends ShellCommand>(
  cmd: C,
  ...args: CommandArgumentList<C>
): Promise<CommandAnswer<C> | undefined> {
  if (!isInsideShell()) {
    return undefined;
  }
  try {
    return await invoke(cmd, ...args);
  } catch {
    return undefined;
  }
}

const announced = new WeakSet<OrluneBridge>();

/**
 * Tells the shell the page is ready, so it closes the splash window and shows
 * the main one. Sent once per page; failures are ignored.
 */
export async function announceAppReady(): Promise<void> {
  const target = bridge();
  if (!target || announced.has(target)) {
    return;
  }
  announced.add(target);
  await invokeQuietly('app_ready');
}
