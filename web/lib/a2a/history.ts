// Finished tasks read back as chat messages for a chat's history.
import type { Task } from '@a2a-js/sdk';
import type { UIMessage } from 'ai';
import { createAuthorisingFetch, type AccessTokenProvider } from './authorising-fetch';
import { connectToAgent } from './client';
import { signalOption } from './converter';
import { sameJson } from '@/lib/json';
import { freshId } from './ids';
import { isObject, type JsonObject } from './parts';

export interface FetchAgentTaskOptions {
  publicUrl: string;
  getAccessToken: AccessTokenProvider;
  taskId: string;
  signal?: AbortSignal | undefined;
  /** The fetch under the authorisation; the page's own by default. */
  fetch?: typeof fetch;
}

/** Reads one task of the agent; rejects on any failure. */
export async function fetchAgentTask(options: FetchAgentTaskOptions): Promise<Task> {
  const authorisedFetch = createAuthorisingFetch(
    options.getAccessToken,
    options.publicUrl,
    options.fetch,
  );
  const { client } = await connectToAgent(options.publicUrl, authorisedFetch, { finalCard: false });
  return client.getTask({ id: options.taskId }, signalOption(options.signal));
}

const USER_ROLES = new Set<unknown>(['user', 'USER', 'ROLE_USER', 'MESSAGE_ROLE_USER', 1]);
const TEXT_KINDS = new Set<unknown>(['text', 'TEXT', 'TYPE_TEXT', 'PartText', undefined]);
const ALTERNATIVE_PART_LISTS = ['messageParts', 'message_parts', 'contentParts', 'content_parts'];
const HISTORY_LISTS = ['messages', 'history', 'taskHistory', 'task_history'];

type Piece = { reasoning: boolean; text: string };

function firstPresent(record: JsonObject, names: string[]): unknown {
  for (const name of names) if (record[name] !== undefined) return record[name];
  return undefined;
}

function objects(list: unknown): JsonObject[] {
  return Array.isArray(list) ? list.filter(isObject) : [];
}

function kindOf(part: JsonObject): unknown {
  return part.kind !== undefined ? part.kind : part.type;
}

function countedPieces(parts: JsonObject[]): Piece[] {
  const pieces: Piece[] = [];
  for (const part of parts) {
    if (!TEXT_KINDS.has(kindOf(part))) continue;
    if (typeof part.text !== 'string' || part.text.trim() === '') continue;
    const metadata = isObject(part.metadata) ? part.metadata : {};
    pieces.push({
      reasoning: metadata.adk_thought === true || metadata.adkThought === true,
      text: part.text,
    });
  }
  return pieces;
}

/** The text of a part list: its "text" parts, or else its counted parts. */
function listText(list: unknown): string {
  const parts = objects(list);
  const plain = parts
    .filter((part) => kindOf(part) === 'text' && typeof part.text === 'string')
    .map((part) => part.text as string)
    .join('');
  return plain !== ''
    ? plain
    : countedPieces(parts)
        .map((piece) => piece.text)
        .join('');
}

function messageId(message: JsonObject): string {
  const id = firstPresent(message, ['messageId', 'message_id', 'id']);
  return typeof id === 'string' && id.trim() !== '' ? id.trim() : freshId();
}

function convertMessage(message: JsonObject): UIMessage {
  const role = USER_ROLES.has(message.role) ? 'user' : 'assistant';
  const id = messageId(message);
  if (role === 'assistant') {
    const lists = ['parts', ...ALTERNATIVE_PART_LISTS].map((name) => objects(message[name]));
    const source = lists.find((list) => list.length > 0) ?? [];
    const joined: Piece[] = [];
    for (const piece of countedPieces(source)) {
      const previous = joined.at(-1);
      if (previous && previous.reasoning === piece.reasoning) previous.text += `\n\n${piece.text}`;
      else joined.push({ ...piece });
    }
    if (joined.length > 0) {
      return {
        id,
        role,
        parts: joined.map((piece) =>
          piece.reasoning
            ? { type: 'reasoning', text: piece.text, state: 'done' }
            : { type: 'text', text: piece.text, state: 'done' },
        ),
      };
    }
  }
  const alternative = firstPresent(message, ALTERNATIVE_PART_LISTS);
  const candidates = [
    listText(message.parts),
    listText(alternative),
    typeof message.content === 'string' && message.content.trim() !== '' ? message.content : '',
    typeof message.text === 'string' && message.text.trim() !== '' ? message.text : '',
  ];
  const text = candidates.find((candidate) => candidate !== '');
  if (text !== undefined) return { id, role, parts: [{ type: 'text', text, state: 'done' }] };
  return role === 'user'
    ? { id, role, parts: [{ type: 'text', text: '\u200B', state: 'done' }] }
    : { id, role, parts: [] };
}

function plainText(message: unknown): string {
  if (!isObject(message)) return '';
  return objects(message.parts)
    .filter((part) => part.kind === 'text' && typeof part.text === 'string')
    .map((part) => part.text as string)
    .join('');
}

/** At most two chat messages that stand for a task in the history. */
export function taskToChatMessages(task: unknown): UIMessage[] {
  if (!isObject(task)) return [];
  const history = objects(firstPresent(task, HISTORY_LISTS));
  const first = history[0];
  const last = history.at(-1);
  if (first && last) {
    if (history.length >= 2 && !sameJson(first, last)) {
      return [convertMessage(first), convertMessage(last)];
    }
    return [convertMessage(first)];
  }
  const status = isObject(task.status) ? task.status : {};
  const texts = [plainText(status.message), ...objects(task.artifacts).map(plainText)].filter(
    (text) => text !== '',
  );
  const text = texts.join('\n\n');
  if (text === '') return [];
  return [{ id: freshId(), role: 'assistant', parts: [{ type: 'text', text, state: 'done' }] }];
}
