import type { TaskCancelOutcome } from '@/lib/a2a';

export interface FoundTaskId {
  chatId: string;
  taskId: string;
}

/** What the transport's callbacks read when they run: the latest of the screen, not of its first draw. */
export class TransportLinks {
  private resume = '';
  private taskIdHandler: (found: FoundTaskId) => void = () => undefined;
  private cancelHandler: (outcome: TaskCancelOutcome) => void = () => undefined;
  setResumeTaskId(taskId: string): void {
    this.resume = taskId;
  }
  resumeTaskId(): string {
    return this.resume;
  }
  setTaskIdHandler(handler: (found: FoundTaskId) => void): void {
    this.taskIdHandler = handler;
  }
  onTaskId(found: FoundTaskId): void {
    this.taskIdHandler(found);
  }
  setCancelHandler(handler: (outcome: TaskCancelOutcome) => void): void {
    this.cancelHandler = handler;
  }
  onCancel(outcome: TaskCancelOutcome): void {
    this.cancelHandler(outcome);
  }
}
