// What the message list reads from a chat message: its versions, texts, reasoning, sources,
// attachments and the error it carries.
import type { ChatStatus, UIMessage } from 'ai';

export type MessageParts = UIMessage['parts'];
export type MessagePart = MessageParts[number];

export const ZERO_WIDTH_SPACE = '\u200B';
export const MAX_PLACEHOLDERS = 24;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function metadataOf(message: UIMessage): Record<string, unknown> {
  return isRecord(message.metadata) ? message.metadata : {};
}

function sectionOf(message: UIMessage, key: string): Record<string, unknown> {
  const section = metadataOf(message)[key];
  return isRecord(section) ? section : {};
}

/** The parts that are objects: a stored or agent-made message may hold anything in its list. */
function partsIn(list: readonly unknown[]): MessageParts {
  return list.filter(isRecord) as MessageParts;
}

/** The message's own parts; a message with none but a plain `content` string has that as one text. */
export function ownParts(message: UIMessage): MessageParts {
  if (Array.isArray(message.parts) && message.parts.length > 0) return partsIn(message.parts);
  const content = (message as { content?: unknown }).content;
  return typeof content === 'string' ? [{ type: 'text', text: content }] : [];
}

/** Every version of the message, oldest first; only an answer has earlier ones. */
export function messageVersions(message: UIMessage): MessageParts[] {
  if (message.role !== 'assistant') return [ownParts(message)];
  const earlier = metadataOf(message).previousVersions;
  const kept = Array.isArray(earlier)
    ? earlier.flatMap((version: unknown) => (Array.isArray(version) ? [partsIn(version)] : []))
    : [];
  return [...kept, ownParts(message)];
}

export function textsOf(parts: MessageParts): string[] {
  return parts.flatMap((part) =>
    part.type === 'text' && typeof part.text === 'string' ? [part.text] : [],
  );
}

export function reasoningTextOf(parts: MessageParts): string {
  return parts
    .flatMap((part) =>
      part.type === 'reasoning' && typeof part.text === 'string' ? [part.text] : [],
    )
    .join('\n\n');
}

export interface SourceLink {
  url: string;
  title: string;
}

export function sourcesOf(parts: MessageParts): SourceLink[] {
  return parts.flatMap((part) =>
    part.type === 'source-url' && typeof part.url === 'string'
      ? [{ url: part.url, title: typeof part.title === 'string' ? part.title : '' }]
      : [],
  );
}

/** The text the copy button writes: the texts joined by a blank line, trimmed. */
export function copyTextOf(parts: MessageParts): string {
  return textsOf(parts).join('\n\n').trim();
}

/** A user text worth a bubble: something besides zero-width spaces and blanks. */
export function isVisibleUserText(text: string): boolean {
  return text.replaceAll(ZERO_WIDTH_SPACE, '').trim() !== '';
}

export interface TextStep {
  kind: 'text';
  text: string;
}

export interface DataStep {
  kind: 'data';
  id: string;
  name: string;
  content: Record<string, unknown>;
  updated: boolean;
}

export type ReasoningStepView = TextStep | DataStep;

function rawSteps(message: UIMessage): Record<string, unknown>[] {
  const steps = sectionOf(message, 'a2a').reasoningSteps;
  return Array.isArray(steps) ? steps.filter(isRecord) : [];
}

/** The thinking steps to draw: consecutive texts joined into one, each data step a tool call. */
export function reasoningSteps(message: UIMessage): ReasoningStepView[] {
  const views: ReasoningStepView[] = [];
  rawSteps(message).forEach((step, position) => {
    if (step.kind === 'text') {
      const text = typeof step.text === 'string' ? step.text : '';
      const last = views.at(-1);
      if (last?.kind === 'text') last.text += text;
      else views.push({ kind: 'text', text });
      return;
    }
    views.push({
      kind: 'data',
      id: typeof step.id === 'string' && step.id !== '' ? step.id : String(position),
      name: typeof step.name === 'string' ? step.name : '',
      content: step,
      updated: step.isUpdated === true,
    });
  });
  return views;
}

/** The reasoning text that decides whether the block has something to open. */
export function reasoningStateText(message: UIMessage, parts: MessageParts): string {
  const fromSteps = rawSteps(message)
    .flatMap((step) => (step.kind === 'text' && typeof step.text === 'string' ? [step.text] : []))
    .join('\n\n');
  return fromSteps.trim() !== '' ? fromSteps : reasoningTextOf(parts);
}

/** The reported thinking time in whole seconds (at least 1), when the message has one. */
export function reportedReasoningSeconds(message: UIMessage): number | undefined {
  const seconds = sectionOf(message, 'a2a').reasoningDurationSec;
  return typeof seconds === 'number' && Number.isFinite(seconds)
    ? Math.max(1, Math.round(seconds))
    : undefined;
}

export interface SentAttachment {
  localPath: string;
  name: string;
  kind: 'image' | 'file';
}

export function attachmentsOf(message: UIMessage): SentAttachment[] {
  const list = sectionOf(message, 'orlune').attachments;
  if (!Array.isArray(list)) return [];
  return list.filter(isRecord).flatMap((entry) => {
    const localPath = typeof entry.localPath === 'string' ? entry.localPath : '';
    if (localPath === '') return [];
    const name =
      typeof entry.name === 'string' && entry.name !== ''
        ? entry.name
        : (localPath.split(/[/\\]/).at(-1) ?? localPath);
    return [{ localPath, name, kind: entry.kind === 'image' ? 'image' : 'file' }];
  });
}

/** The failure recorded on the message itself, trimmed; empty when there is none. */
export function requestErrorOf(message: UIMessage): string {
  const error = sectionOf(message, 'orlune').requestError;
  return typeof error === 'string' ? error.trim() : '';
}

/** The message the chat's failed request is shown under: the last answer, else the last message. */
export function errorAnchorIndex(messages: readonly UIMessage[]): number {
  const answer = messages.findLastIndex((message) => message.role === 'assistant');
  return answer >= 0 ? answer : messages.length - 1;
}

// Markdown's parser takes time that grows steeply with nesting (a few hundred nested lists take
// seconds) and overflows the stack at a few thousand nested quotes, so an answer nested past these
// bounds is drawn as plain text. Length alone is no reason: long answers are drawn a block at a
// time, a bounded piece per task.
export const MAX_MARKDOWN_QUOTE_NESTING = 32;
export const MAX_MARKDOWN_LIST_INDENT = 64;

const DEEP_QUOTE = new RegExp(`^(?:[ \\t]*>){${MAX_MARKDOWN_QUOTE_NESTING + 1}}`, 'm');
const DEEP_LIST = new RegExp(
  `^[ \\t]{${MAX_MARKDOWN_LIST_INDENT + 1},}(?:[-*+]|\\d{1,9}[.)])(?:[ \\t]|$)`,
  'm',
);

/** Whether an answer's text is drawn as Markdown rather than as plain text. */
export function drawsAsMarkdown(text: string): boolean {
  return !DEEP_QUOTE.test(text) && !DEEP_LIST.test(text);
}

export function isBusy(status: ChatStatus): boolean {
  return status === 'submitted' || status === 'streaming';
}

/** A local path or "file:" URL as the "file:" URL the opener is asked to open. */
export function fileUrlOf(path: string): string {
  if (path.startsWith('file:')) return path;
  const slashed = path.replaceAll('\\', '/');
  return slashed.startsWith('/') ? `file://${slashed}` : `file:///${slashed}`;
}

/** The MIME type told by a file name's ending. */
export function mimeTypeOf(name: string): string {
  const lower = name.toLowerCase();
  const ending = lower.slice(lower.lastIndexOf('.'));
  const types: Record<string, string> = {
    '.pdf': 'application/pdf',
    '.txt': 'text/plain',
    '.json': 'application/json',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.jpeg': 'image/jpeg',
    '.gif': 'image/gif',
    '.webp': 'image/webp',
    '.bmp': 'image/bmp',
    '.heic': 'image/heic',
    '.avif': 'image/avif',
  };
  return lower.includes('.')
    ? (types[ending] ?? 'application/octet-stream')
    : 'application/octet-stream';
}

/** How many placeholder bubbles stand in for a loading history: the count given, at most 24. */
export function placeholderCount(count: number): number {
  return Math.max(0, Math.min(MAX_PLACEHOLDERS, Math.floor(count)));
}
