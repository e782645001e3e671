// Message anchors: the session service's record of which A2A task answered each user turn.

/** One user turn: its first task and the tasks of its regenerated answers, newest last. */
export interface MessageAnchor {
  taskId: string;
  regeneratedTasksId: string[];
}

const TASK_ID_NAMES = [
  'taskId',
  'task_id',
  'taskID',
  'a2aTaskId',
  'a2a_task_id',
  'messageTaskId',
  'message_task_id',
] as const;
const NESTED_TASK_ID_NAMES = ['id', 'taskId', 'task_id'] as const;
const REGENERATED_NAMES = [
  'regeneratedTasksId',
  'regenerated_tasks_id',
  'regeneratedTaskIds',
  'regenerated_task_ids',
] as const;

type JsonRecord = Record<string, unknown>;

function isRecord(value: unknown): value is JsonRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function firstPresent(record: JsonRecord, names: readonly string[]): unknown {
  for (const name of names) if (record[name] !== undefined) return record[name];
  return undefined;
}

function nonBlank(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

/** A task id given as a non-blank string (trimmed) or a finite number. */
function scalarId(value: unknown): string | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : undefined;
  return nonBlank(value);
}

function anchorTaskId(entry: JsonRecord): string | undefined {
  const own = nonBlank(firstPresent(entry, TASK_ID_NAMES));
  if (own) return own;
  const task = entry.task;
  if (isRecord(task)) {
    const nested = nonBlank(firstPresent(task, NESTED_TASK_ID_NAMES));
    if (nested) return nested;
  }
  return scalarId(entry.id);
}

function regeneratedIds(entry: JsonRecord): string[] {
  const list = firstPresent(entry, REGENERATED_NAMES);
  if (!Array.isArray(list)) return [];
  return list.flatMap((item) => {
    if (typeof item === 'number') return Number.isFinite(item) ? [String(item)] : [];
    return typeof item === 'string' && item !== '' ? [item] : [];
  });
}

/** Reads one entry of a session's anchor list; an entry without a task id gives nothing. */
export function parseMessageAnchor(entry: unknown): MessageAnchor | undefined {
  if (typeof entry === 'string' || typeof entry === 'number') {
    const taskId = scalarId(entry);
    return taskId ? { taskId, regeneratedTasksId: [] } : undefined;
  }
  if (!isRecord(entry)) return undefined;
  const taskId = anchorTaskId(entry);
  return taskId ? { taskId, regeneratedTasksId: regeneratedIds(entry) } : undefined;
}

/**
 * The anchors of a session record, oldest first: its `messageAnchors` (or `message_anchors`), or,
 * when that holds none, its `lastTaskId` (or `last_task_id`) as the single anchor.
 */
export function sessionMessageAnchors(session: unknown): MessageAnchor[] {
  if (!isRecord(session)) return [];
  const list = firstPresent(session, ['messageAnchors', 'message_anchors']);
  const anchors = Array.isArray(list)
    ? list.flatMap((entry) => {
        const anchor = parseMessageAnchor(entry);
        return anchor ? [anchor] : [];
      })
    : [];
  if (anchors.length > 0) return anchors;
  const last = scalarId(firstPresent(session, ['lastTaskId', 'last_task_id']));
  return last ? [{ taskId: last, regeneratedTasksId: [] }] : [];
}

/**
 * The tasks to read a turn from, best first: the regenerated answers from newest to oldest, then
 * the turn's first task; trimmed, blanks and repeats dropped.
 */
export function anchorTaskCandidates(anchor: MessageAnchor): string[] {
  const ordered = [...anchor.regeneratedTasksId].reverse().concat(anchor.taskId);
  return [...new Set(ordered.map((id) => id.trim()).filter((id) => id !== ''))];
}
