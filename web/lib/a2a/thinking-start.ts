// When the agent began thinking on a task, remembered in the page's session storage (it outlives a
// reload), so that a reply resumed mid-way reports its thinking time from that moment rather than
// from the resumption. Storage failures are ignored: the time is then measured from the resumption.
const PREFIX = 'reply-thinking-started:';

function storage(): Storage | undefined {
  try {
    return globalThis.sessionStorage;
  } catch {
    return undefined;
  }
}

export function rememberThinkingStart(taskId: string, startedAt: number): void {
  try {
    storage()?.setItem(PREFIX + taskId, String(startedAt));
  } catch {
    // Nothing to remember it in.
  }
}

/** When the agent began thinking on `taskId`, when this page (or its reloads) saw it. */
export function thinkingStartOf(taskId: string): number | undefined {
  try {
    const stored = Number(storage()?.getItem(PREFIX + taskId) ?? Number.NaN);
    return Number.isFinite(stored) ? stored : undefined;
  } catch {
    return undefined;
  }
}

export function forgetThinkingStart(taskId: string): void {
  try {
    storage()?.removeItem(PREFIX + taskId);
  } catch {
    // Nothing was kept.
  }
}
