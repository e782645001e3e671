import type { OrluneBridge } from './types';

export type { OrluneBridge } from './types';

function bridge(): OrluneBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__ORLUNE__;
}

/** True when the page runs inside the desktop shell rather than a plain browser. */
export function isInsideShell(): boolean {
  return bridge() !== undefined;
}

/** Operating-system facts published by the shell; empty in a plain browser. */
export function hostOs(): Readonly<Record<string, string>> {
  return (typeof window === 'undefined' ? undefined : window.__ORLUNE_OS__) ?? {};
}

/** Calls a shell command. Rejects when there is no shell to answer it. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const target = bridge();
  if (!target) {
    return Promise.reject(new Error(`Orlune shell is not available (command "${cmd}")`));
  }
  return target.invoke(cmd, args) as Promise<T>;
}

/** Subscribes to a shell event; outside the shell nothing is ever delivered. */
export function listen<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<() => void> {
  const target = bridge();
  if (!target) {
    return Promise.resolve(() => {});
  }
  return target.listen(event, (payload) => handler(payload as T));
}

const announced = new WeakSet<OrluneBridge>();

/**
 * Tells the shell the page has rendered, so it can drop the splash screen.
 * Sent once per bridge; failures are ignored because the page works without it.
 */
export async function announceAppReady(): Promise<void> {
  const target = bridge();
  if (!target || announced.has(target)) {
    return;
  }
  announced.add(target);
  try {
    await target.invoke('app_ready', {});
  } catch {
    // The shell may not know the command yet; nothing to recover.
  }
}
