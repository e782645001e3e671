// Turns one stream of A2A events into the chunks of the agent's reply message.
import type { UIMessageChunk } from 'ai';
import { boundedJson } from '@/lib/json';
import { freshId } from './ids';
import {
  asString,
  dataObjects,
  isObject,
  isThinkingPart,
  partsOf,
  textOfParts,
  toolApprovalRequest,
  type JsonObject,
} from './parts';
import { GrowingText, mergeReasoningStep, normaliseBreaks } from './reasoning-text';
import { ReasoningSteps } from './reasoning-steps';
import { forgetThinkingStart, rememberThinkingStart } from './thinking-start';
import type { A2aSessionState } from './session-state';

export { mergeReasoning } from './reasoning-text';

export interface ChunkWriter {
  write(chunk: UIMessageChunk): void;
}

export interface ConverterOptions {
  session: A2aSessionState;
  contextPinned: boolean;
  reasoningEnabled: boolean;
  toolsEnabled: boolean;
  signal?: AbortSignal | undefined;
  /** Told the first non-blank task id of the stream, once. */
  reportTaskId: (taskId: string) => void;
  now?: () => number;
  /** When the agent began thinking, for a reply resumed after it did. */
  reasoningStartedAt?: number | undefined;
}

const FAILURE_STATES = new Set(['failed', 'rejected', 'auth-required']);

/**
 * Levels of the agent's data kept in the reply's metadata. Deeper input (it can be nested far
 * past what stack-bound walkers such as JSON.stringify or structuredClone follow) is cut here,
 * so everything that later stores, copies or draws the reply is safe from it.
 */
export const MAX_KEPT_JSON_DEPTH = 64;

function keptMetadata(a2a: JsonObject): JsonObject {
  return { a2a: boundedJson(a2a, { maxDepth: MAX_KEPT_JSON_DEPTH }) };
}

/** Request options that carry the signal when there is one. */
export function signalOption(signal: AbortSignal | undefined): { signal?: AbortSignal } {
  return signal ? { signal } : {};
}

export function abortedError(): Error {
  const error = new Error('The user aborted a request.');
  error.name = 'AbortError';
  return error;
}

function errorName(error: unknown): string | undefined {
  return isObject(error) || error instanceof Error
    ? asString((error as { name?: unknown }).name)
    : undefined;
}

export function errorText(error: unknown): string {
  const message =
    error instanceof Error ? error.message : isObject(error) ? asString(error.message) : undefined;
  return message && message !== '' ? message : 'Task failed';
}

export class EventConverter {
  private readonly options: ConverterOptions;
  private readonly writer: ChunkWriter;
  private readonly now: () => number;
  private reasoningId: string | undefined;
  private readonly reasoning = new GrowingText();
  private reasoningStartedAt: number | undefined;
  private reasoningEndedAt: number | undefined;
  private readonly textId = freshId();
  private textOpen = false;
  private textClosed = false;
  private replyText = '';
  private readonly artifacts: JsonObject[] = [];
  private readonly artifactIndex = new Map<unknown, number>();
  private readonly parts: JsonObject[] = [];
  private readonly steps = new ReasoningSteps();
  private taskIdReported = false;
  private taskId: string | undefined;
  private done = false;

  constructor(writer: ChunkWriter, options: ConverterOptions) {
    this.writer = writer;
    this.options = options;
    this.now = options.now ?? Date.now;
    this.reasoningStartedAt = options.reasoningStartedAt;
  }

  /** Reads the events to the end (or to a finish, a failure or an abort) and writes the reply. */
  async run(events: AsyncIterable<unknown>): Promise<void> {
    this.writer.write({ type: 'start' });
    this.writer.write({ type: 'start-step' });
    const iterator = events[Symbol.asyncIterator]();
    try {
      while (!this.done) {
        if (this.options.signal?.aborted) throw abortedError();
        const next = await iterator.next();
        if (next.done) break;
        if (this.options.signal?.aborted) throw abortedError();
        this.handle(next.value);
      }
      if (!this.done) this.finish(false);
    } catch (error) {
      this.fail(error);
    } finally {
      if (this.done) {
        // Stop the agent's stream when the reply ended before it did.
        void Promise.resolve(iterator.return?.()).catch(() => undefined);
      }
    }
  }

  private fail(error: unknown): void {
    this.closeReasoning();
    this.closeText();
    this.done = true;
    // Once the user cancelled, whatever the cut connection reports is that cancellation.
    if (errorName(error) === 'AbortError' || this.options.signal?.aborted === true) {
      this.writer.write({ type: 'abort', reason: 'aborted' });
      return;
    }
    // A reply cut off (a screen let go of it) may be resumed: only an end forgets its start.
    if (this.taskId !== undefined) forgetThinkingStart(this.taskId);
    this.writer.write({ type: 'finish-step' });
    this.writer.write({ type: 'error', errorText: errorText(error) });
    this.writer.write({ type: 'finish', finishReason: 'error' });
  }

  private handle(event: unknown): void {
    if (!isObject(event)) return;
    const taskId =
      asString(event.taskId) ?? (event.kind === 'task' ? asString(event.id) : undefined);
    if (taskId !== undefined && taskId.trim() !== '' && !this.taskIdReported) {
      this.taskIdReported = true;
      this.taskId = taskId;
      this.keepThinkingStart();
      try {
        this.options.reportTaskId(taskId);
      } catch {
        // The listener's failure is not the reply's.
      }
    }
    if (!this.options.contextPinned && typeof event.contextId === 'string') {
      this.options.session.contextId = event.contextId;
    }
    switch (event.kind) {
      case 'status-update':
        this.statusUpdate(event);
        break;
      case 'artifact-update':
        if (isObject(event.artifact)) this.artifact(event.artifact);
        break;
      case 'task':
        this.task(event);
        break;
      case 'message':
        this.message(event);
        break;
      default:
        // Events of other kinds carry nothing this reply shows.
        break;
    }
  }

  private statusUpdate(event: JsonObject): void {
    const status = isObject(event.status) ? event.status : {};
    const state = status.state;
    const message = status.message;
    const parts = partsOf(message);
    if (typeof state === 'string' && FAILURE_STATES.has(state)) {
      this.options.session.lastTaskId = undefined;
      this.fail(new Error(textOfParts(parts).trim()));
      return;
    }
    const approval = state === 'input-required' ? toolApprovalRequest(parts) : undefined;
    if (approval) {
      const approvalTaskId = isObject(message) ? asString(message.taskId) : undefined;
      if (approvalTaskId !== undefined) this.options.session.lastTaskId = approvalTaskId;
      this.closeReasoning();
      if (typeof approval.reasoning === 'string' && approval.reasoning !== '') {
        this.writeText(approval.reasoning);
      }
      this.writer.write({
        type: 'message-metadata',
        messageMetadata: keptMetadata({
          toolApprovalOptions: approval.options,
          contextId: 'contextId' in event ? event.contextId : this.options.session.contextId,
        }),
      });
      if (event.final === true) this.finish(true);
      return;
    }
    if (parts.length > 0) {
      this.reason(textOfParts(parts, isThinkingPart));
      this.dataSteps(parts);
    }
    if (event.final === true) this.finish(false);
  }

  private artifact(artifact: JsonObject): void {
    const id = artifact.artifactId;
    const index = this.artifactIndex.get(id);
    if (index !== undefined) {
      this.artifacts[index] = artifact;
    } else {
      this.artifactIndex.set(id, this.artifacts.length);
      this.artifacts.push(artifact);
    }
    const parts = partsOf(artifact);
    if (parts.length === 0) return;
    this.dataSteps(parts);
    this.reply(textOfParts(parts));
  }

  private task(task: JsonObject): void {
    const status = isObject(task.status) ? task.status : {};
    const parts = partsOf(status.message);
    if (parts.length > 0) {
      this.keepParts(parts);
      this.dataSteps(parts);
      this.reason(textOfParts(parts, isThinkingPart));
      const text = textOfParts(parts, (part) => !isThinkingPart(part));
      if (text !== '') this.writeText(text);
    }
    if (Array.isArray(task.artifacts)) {
      for (const artifact of task.artifacts) if (isObject(artifact)) this.artifact(artifact);
    }
  }

  private message(message: JsonObject): void {
    const parts = partsOf(message);
    this.keepParts(parts);
    const text = textOfParts(parts);
    if (text !== '') this.writeText(text);
  }

  private finish(keepTask: boolean): void {
    const a2a: JsonObject = { contextId: this.options.session.contextId };
    if (this.reasoningStartedAt !== undefined) {
      const end =
        this.reasoningId !== undefined ? this.now() : (this.reasoningEndedAt ?? this.now());
      a2a.reasoningDurationSec = Math.max(1, Math.round((end - this.reasoningStartedAt) / 1000));
    }
    this.closeReasoning();
    this.closeText();
    if (this.artifacts.length > 0) a2a.artifacts = [...this.artifacts];
    if (this.parts.length > 0) a2a.parts = [...this.parts];
    if (this.options.reasoningEnabled) a2a.reasoningSteps = this.steps.list();
    this.writer.write({ type: 'finish-step' });
    this.writer.write({ type: 'finish', finishReason: 'stop', messageMetadata: keptMetadata(a2a) });
    if (!keepTask) this.options.session.lastTaskId = undefined;
    if (this.taskId !== undefined) forgetThinkingStart(this.taskId);
    this.done = true;
  }

  // Reply text ------------------------------------------------------------------------------

  private writeText(delta: string): void {
    if (!this.textOpen) {
      this.textOpen = true;
      this.writer.write({ type: 'text-start', id: this.textId });
    }
    this.writer.write({ type: 'text-delta', id: this.textId, delta });
  }

  private closeText(): void {
    if (this.textOpen && !this.textClosed) {
      this.textClosed = true;
      this.writer.write({ type: 'text-end', id: this.textId });
    }
  }

  /** Artifact text: only what extends the reply so far, or the whole text when it does not. */
  private reply(text: string): void {
    if (text === '' || text === this.replyText) return;
    if (text.startsWith(this.replyText)) {
      this.writeText(text.slice(this.replyText.length));
    } else {
      this.writeText(text);
    }
    this.replyText = text;
  }

  // Reasoning -------------------------------------------------------------------------------

  private reason(thinking: string): void {
    if (!this.options.reasoningEnabled) return;
    const text = normaliseBreaks(thinking);
    if (text === '') return;
    const merge = mergeReasoningStep(this.reasoning, text);
    if (merge.kind === 'extend') {
      if (merge.delta !== '') this.writeReasoning(merge.delta);
      this.reasoning.append(merge.delta);
    } else {
      this.closeReasoning();
      this.writeReasoning(merge.text);
      this.reasoning.reset(merge.text);
    }
    this.steps.recordThought(merge, this.reasoning.value);
  }

  private writeReasoning(delta: string): void {
    if (this.reasoningId === undefined) {
      this.reasoningId = freshId();
      if (this.reasoningStartedAt === undefined) {
        this.reasoningStartedAt = this.now();
        this.keepThinkingStart();
      }
      this.writer.write({ type: 'reasoning-start', id: this.reasoningId });
    }
    this.writer.write({ type: 'reasoning-delta', id: this.reasoningId, delta });
  }

  /** Keeps when the thinking began, for a resumption of this reply after a reload. */
  private keepThinkingStart(): void {
    if (this.taskId !== undefined && this.reasoningStartedAt !== undefined && !this.done) {
      rememberThinkingStart(this.taskId, this.reasoningStartedAt);
    }
  }

  private closeReasoning(): void {
    if (this.reasoningId !== undefined) {
      this.writer.write({ type: 'reasoning-end', id: this.reasoningId });
      this.reasoningId = undefined;
      this.reasoningEndedAt = this.now();
    }
  }

  private dataSteps(parts: JsonObject[]): void {
    if (!this.options.toolsEnabled) return;
    for (const data of dataObjects(parts)) this.steps.recordData(data);
  }

  /** Keeps an event's parts for the finish (one by one: an event may hold very many). */
  private keepParts(parts: JsonObject[]): void {
    for (const part of parts) this.parts.push(part);
  }
}
