// A chat's history read back from its agent, task by task, in windows of 12 turns from the newest.
import type { UIMessage } from 'ai';
import { fetchAgentTask, taskToChatMessages, type AccessTokenProvider } from '../a2a';
import { anchorTaskCandidates, type MessageAnchor } from './anchors';
import { isRecord } from './records';
import { wasStoppedHere, withStoppedAnswer } from './stopped';

export const HISTORY_WINDOW_TURNS = 12;

/** Reads one task of the chat's agent; rejects when it cannot. */
export type ReadTask = (taskId: string, signal?: AbortSignal) => Promise<unknown>;

export interface AnchorWindow {
  start: number;
  end: number;
}

/** The window of turns that ends before `end`. */
export function historyWindow(end: number): AnchorWindow {
  const last = Math.max(0, end);
  return { start: Math.max(0, last - HISTORY_WINDOW_TURNS), end: last };
}

/** Placeholder bubbles while the first window loads: two per turn of the window. */
export function placeholderBubbleCount(anchorCount: number): number {
  return 2 * Math.min(Math.max(0, anchorCount), HISTORY_WINDOW_TURNS);
}

const RUNNING_STATES = new Set(['submitted', 'working']);

/** A task the user stopped: cancelled, or stopped in this page while the agent still runs it. */
function isStopped(task: { id: string; state: string }): boolean {
  return task.state === 'canceled' || (RUNNING_STATES.has(task.state) && wasStoppedHere(task.id));
}

export interface LoadedWindow {
  messages: UIMessage[];
  /** The last task read successfully, with its state. */
  lastTask?: { id: string; state: string } | undefined;
}

function abortError(): Error {
  return new DOMException('The history load was stopped', 'AbortError');
}

/**
 * The messages of a window's turns in order, one task read after another; a turn none of whose
 * tasks can be read contributes nothing.
 */
export async function loadAnchorWindow(
  anchors: readonly MessageAnchor[],
  window: AnchorWindow,
  readTask: ReadTask,
  signal?: AbortSignal,
): Promise<LoadedWindow> {
  const messages: UIMessage[] = [];
  let lastTask: LoadedWindow['lastTask'];
  for (const anchor of anchors.slice(window.start, window.end)) {
    for (const candidate of anchorTaskCandidates(anchor)) {
      if (signal?.aborted) throw abortError();
      let task: unknown;
      try {
        task = await readTask(candidate, signal);
      } catch {
        continue;
      }
      const record = isRecord(task) ? task : {};
      const status = isRecord(record.status) ? record.status : {};
      lastTask = {
        id: typeof record.id === 'string' && record.id !== '' ? record.id : candidate,
        state: typeof status.state === 'string' ? status.state : '',
      };
      const turn = taskToChatMessages(task);
      messages.push(...(isStopped(lastTask) ? withStoppedAnswer(turn) : turn));
      break;
    }
  }
  if (signal?.aborted) throw abortError();
  return { messages, lastTask };
}

export interface LatestHistory {
  messages: UIMessage[];
  /** Where the loaded window starts; above 0 while older turns remain. */
  start: number;
  /** A task of the last turn still running, to reconnect to. */
  resumeA2aTaskId?: string | undefined;
}

/** The task reader of a chat's agent at its public URL. */
export function agentTaskReader(options: {
  publicUrl: string;
  getAccessToken: AccessTokenProvider;
  fetch?: typeof fetch;
}): ReadTask {
  return (taskId, signal) =>
    fetchAgentTask({
      publicUrl: options.publicUrl,
      getAccessToken: options.getAccessToken,
      taskId,
      signal,
      ...(options.fetch ? { fetch: options.fetch } : {}),
    });
}

/**
 * The window of turns that ends before `end`. The newest window (ending at the last anchor) names
 * a task of the last turn still running, to reconnect to.
 */
export async function loadHistoryWindow(
  anchors: readonly MessageAnchor[],
  end: number,
  readTask: ReadTask,
  signal?: AbortSignal,
): Promise<LatestHistory> {
  const window = historyWindow(end);
  const loaded = await loadAnchorWindow(anchors, window, readTask, signal);
  const last = loaded.lastTask;
  const resume =
    window.end === anchors.length &&
    window.end > window.start &&
    last !== undefined &&
    RUNNING_STATES.has(last.state) &&
    !wasStoppedHere(last.id)
      ? last.id
      : undefined;
  return { messages: loaded.messages, start: window.start, resumeA2aTaskId: resume };
}

/**
 * The history of one open chat: its newest window first, then older windows on demand, one load at
 * a time. After `close` (the chat was closed or changed) every load that finishes is dropped.
 */
export class ChatHistory {
  readonly #anchors: readonly MessageAnchor[];
  readonly #readTask: ReadTask;
  readonly #controller = new AbortController();
  #start: number;
  #loadingOlder = false;
  #latestLoaded = false;

  constructor(anchors: readonly MessageAnchor[], readTask: ReadTask) {
    this.#anchors = anchors;
    this.#readTask = readTask;
    this.#start = anchors.length;
  }

  /** Where the loaded turns start. */
  get start(): number {
    return this.#start;
  }

  get closed(): boolean {
    return this.#controller.signal.aborted;
  }

  /** Whether older turns remain to be loaded (once the newest window is in). */
  hasOlder(): boolean {
    return this.#latestLoaded && this.#start > 0;
  }

  /** The newest window; nothing when the history was closed meanwhile. */
  async loadLatest(): Promise<LatestHistory | undefined> {
    let latest: LatestHistory;
    try {
      latest = await loadHistoryWindow(
        this.#anchors,
        this.#anchors.length,
        this.#readTask,
        this.#controller.signal,
      );
    } catch (error) {
      if (this.closed) return undefined;
      throw error;
    }
    if (this.closed) return undefined;
    this.#start = latest.start;
    this.#latestLoaded = true;
    return latest;
  }

  /**
   * The turns of the window before the loaded ones, to put before them; nothing when there are
   * none, a load is running, the history was closed, or the load failed.
   */
  async loadOlder(): Promise<UIMessage[] | undefined> {
    if (!this.hasOlder() || this.#loadingOlder || this.closed) return undefined;
    this.#loadingOlder = true;
    try {
      const older = await loadHistoryWindow(
        this.#anchors,
        this.#start,
        this.#readTask,
        this.#controller.signal,
      );
      if (this.closed) return undefined;
      this.#start = older.start;
      return older.messages;
    } catch {
      return undefined;
    } finally {
      this.#loadingOlder = false;
    }
  }

  close(): void {
    this.#controller.abort();
  }
}
