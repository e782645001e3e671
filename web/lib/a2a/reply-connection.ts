// The connection of one reply stream, and what becomes of the agent's task when the reply ends
// early. A stop by the user cancels the task at the agent; a chat screen that goes away only
// closes the connection, so the task runs on and the reopened chat resumes it. Either way the
// connection is kept until the stream has named its task: the task must be known to be cancelled,
// and a chat left that early must still get its task registered for the history.

/** How long a stopped or left reply waits for the agent to name its task before it lets go. */
export const TASK_ID_WAIT_MS = 15_000;

/** The outcome of cancelling a stopped reply's task: no `error` when the agent cancelled it. */
export interface TaskCancelOutcome {
  taskId: string;
  error?: string | undefined;
}

export interface ReplyConnectionOptions {
  /** The chat's own stop (the chat controller's abort signal). */
  stopSignal?: AbortSignal | undefined;
  /** The task when it is known from the start (a resumed reply). */
  taskId?: string | undefined;
  /** Cancels the task at the agent, through the client of this reply. */
  cancelTask: (taskId: string) => Promise<unknown>;
  /** Told how the cancel of a stopped reply ended. */
  onCancelOutcome?: ((outcome: TaskCancelOutcome) => void) | undefined;
}

type Ending = 'stop' | 'detach';

export class ReplyConnection {
  readonly #controller = new AbortController();
  readonly #options: ReplyConnectionOptions;
  #taskId: string | undefined;
  #ending: Ending | undefined;
  #waiting: ReturnType<typeof setTimeout> | undefined;
  #closedListener: (() => void) | undefined;

  constructor(options: ReplyConnectionOptions) {
    this.#options = options;
    this.#taskId = options.taskId;
    const stopSignal = options.stopSignal;
    if (stopSignal?.aborted) {
      this.#end('stop');
    } else if (stopSignal) {
      const onStop = () => this.#end('stop');
      stopSignal.addEventListener('abort', onStop, { once: true });
      this.#closedListener = () => stopSignal.removeEventListener('abort', onStop);
    }
  }

  /** The signal of this reply's requests: it fires when the connection is closed. */
  get signal(): AbortSignal {
    return this.#controller.signal;
  }

  /** Whether the reply was stopped or left before its request went out. */
  get ended(): boolean {
    return this.#ending !== undefined;
  }

  /** The stream named its task. */
  taskIdSeen(taskId: string): void {
    if (this.#taskId !== undefined) return;
    this.#taskId = taskId;
    if (this.#ending !== undefined) this.#close();
  }

  /** The chat's screen went away: the connection closes, the task runs on. */
  detach(): void {
    this.#end('detach');
  }

  /** The stream has ended by itself; nothing more happens to it. */
  finished(): void {
    this.#closedListener?.();
    this.#closedListener = undefined;
    if (this.#waiting !== undefined) clearTimeout(this.#waiting);
    this.#waiting = undefined;
  }

  #end(ending: Ending): void {
    if (this.#ending === 'stop') return;
    this.#ending = ending;
    if (this.#taskId !== undefined) {
      this.#close();
      return;
    }
    if (this.#waiting === undefined) {
      this.#waiting = setTimeout(() => this.#controller.abort(), TASK_ID_WAIT_MS);
    }
  }

  #close(): void {
    this.finished();
    this.#controller.abort();
    const taskId = this.#taskId;
    if (this.#ending !== 'stop' || taskId === undefined) return;
    const report = (error?: string) => {
      try {
        this.#options.onCancelOutcome?.({ taskId, ...(error !== undefined ? { error } : {}) });
      } catch {
        // The listener's failure is not the cancel's.
      }
    };
    this.#options.cancelTask(taskId).then(
      () => report(),
      (error: unknown) =>
        report(error instanceof Error && error.message !== '' ? error.message : String(error)),
    );
  }
}
