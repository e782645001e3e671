// The HTTP+JSON binding's JSON form (the protocol buffer JSON mapping) and the A2A objects the rest
// of the client reads: answers and stream events from the wire, send requests to it. Part metadata
// and file names travel both ways, and file bytes stay the base64 text they are on the wire (no
// decoding, so nothing here needs Node's Buffer).
import type { MessageSendParams } from '@a2a-js/sdk';
import { asString, isObject, type JsonObject } from './parts';

// From the wire ---------------------------------------------------------------------------------

const STATES: Record<string, string> = {
  TASK_STATE_UNSPECIFIED: 'unknown',
  TASK_STATE_SUBMITTED: 'submitted',
  TASK_STATE_WORKING: 'working',
  TASK_STATE_COMPLETED: 'completed',
  TASK_STATE_FAILED: 'failed',
  TASK_STATE_CANCELLED: 'canceled',
  TASK_STATE_INPUT_REQUIRED: 'input-required',
  TASK_STATE_REJECTED: 'rejected',
  TASK_STATE_AUTH_REQUIRED: 'auth-required',
};
const STATE_NUMBERS = [
  'unknown',
  'submitted',
  'working',
  'completed',
  'failed',
  'canceled',
  'input-required',
  'rejected',
  'auth-required',
];

function taskState(value: unknown): unknown {
  if (typeof value === 'number') return STATE_NUMBERS[value] ?? 'unknown';
  if (typeof value === 'string') return STATES[value] ?? value;
  return value;
}

function role(value: unknown): unknown {
  if (value === 'ROLE_USER' || value === 1) return 'user';
  if (value === 'ROLE_AGENT' || value === 2) return 'agent';
  return value;
}

/** A value under either of its two JSON names (lower camel case first). */
function field(object: JsonObject, camel: string, snake: string): unknown {
  return object[camel] ?? object[snake];
}

function withDefined(object: JsonObject): JsonObject {
  return Object.fromEntries(Object.entries(object).filter(([, value]) => value !== undefined));
}

/** One part; one already in the A2A form (with a `kind`) is kept as it is. */
export function partFromWire(part: unknown): JsonObject | undefined {
  if (!isObject(part)) return undefined;
  if (typeof part.kind === 'string') return part;
  const metadata = isObject(part.metadata) ? part.metadata : undefined;
  if (typeof part.text === 'string')
    return withDefined({ kind: 'text', text: part.text, metadata });
  if (isObject(part.file)) {
    const file = part.file;
    const uri = field(file, 'fileWithUri', 'file_with_uri');
    const bytes = field(file, 'fileWithBytes', 'file_with_bytes');
    return withDefined({
      kind: 'file',
      file: withDefined({
        ...(typeof uri === 'string' ? { uri } : {}),
        ...(typeof bytes === 'string' ? { bytes } : {}),
        mimeType: asString(field(file, 'mimeType', 'mime_type')),
        name: asString(file.name),
      }),
      metadata,
    });
  }
  if (isObject(part.data)) {
    const data = isObject(part.data.data) ? part.data.data : part.data;
    return withDefined({ kind: 'data', data, metadata });
  }
  return undefined;
}

function partsFromWire(list: unknown): JsonObject[] {
  if (!Array.isArray(list)) return [];
  return list.map(partFromWire).filter((part): part is JsonObject => part !== undefined);
}

export function messageFromWire(message: unknown): JsonObject | undefined {
  if (!isObject(message)) return undefined;
  return withDefined({
    kind: 'message',
    messageId: field(message, 'messageId', 'message_id'),
    role: role(message.role),
    parts: partsFromWire(message.content ?? message.parts),
    contextId: field(message, 'contextId', 'context_id'),
    taskId: field(message, 'taskId', 'task_id'),
    metadata: message.metadata,
    extensions: message.extensions,
  });
}

function statusFromWire(status: unknown): JsonObject {
  if (!isObject(status)) return { state: 'unknown' };
  return withDefined({
    state: taskState(status.state),
    message: messageFromWire(status.message ?? status.update),
    timestamp: status.timestamp,
  });
}

function artifactFromWire(artifact: unknown): JsonObject | undefined {
  if (!isObject(artifact)) return undefined;
  return withDefined({
    artifactId: field(artifact, 'artifactId', 'artifact_id'),
    name: artifact.name,
    description: artifact.description,
    parts: partsFromWire(artifact.parts),
    metadata: artifact.metadata,
  });
}

export function taskFromWire(task: unknown): JsonObject {
  const object = isObject(task) ? task : {};
  const list = (value: unknown, convert: (item: unknown) => JsonObject | undefined) =>
    Array.isArray(value)
      ? value.map(convert).filter((item): item is JsonObject => item !== undefined)
      : undefined;
  return withDefined({
    kind: 'task',
    id: object.id,
    contextId: field(object, 'contextId', 'context_id'),
    status: statusFromWire(object.status),
    artifacts: list(object.artifacts, artifactFromWire),
    history: list(object.history, messageFromWire),
    metadata: object.metadata,
  });
}

/**
 * One stream event or send result: the object under its one member ("task", "message" or "msg",
 * "statusUpdate", "artifactUpdate", each also in snake case). Anything else is answered as an
 * object without a known kind, which readers skip.
 */
export function eventFromWire(payload: unknown): JsonObject {
  if (!isObject(payload)) return {};
  if (payload.task !== undefined) return taskFromWire(payload.task);
  const message = payload.message ?? payload.msg;
  if (message !== undefined) return messageFromWire(message) ?? {};
  const status = field(payload, 'statusUpdate', 'status_update');
  if (isObject(status)) {
    return withDefined({
      kind: 'status-update',
      taskId: field(status, 'taskId', 'task_id'),
      contextId: field(status, 'contextId', 'context_id'),
      status: statusFromWire(status.status),
      final: status.final === true,
      metadata: status.metadata,
    });
  }
  const artifact = field(payload, 'artifactUpdate', 'artifact_update');
  if (isObject(artifact)) {
    return withDefined({
      kind: 'artifact-update',
      taskId: field(artifact, 'taskId', 'task_id'),
      contextId: field(artifact, 'contextId', 'context_id'),
      artifact: artifactFromWire(artifact.artifact),
      append: artifact.append === true,
      lastChunk: field(artifact, 'lastChunk', 'last_chunk') === true,
      metadata: artifact.metadata,
    });
  }
  return {};
}

// To the wire -----------------------------------------------------------------------------------

function partToWire(part: JsonObject): JsonObject {
  const metadata = isObject(part.metadata) ? { metadata: part.metadata } : {};
  if (part.kind === 'file' && isObject(part.file)) {
    const file = part.file;
    return {
      file: withDefined({
        ...(typeof file.uri === 'string' ? { fileWithUri: file.uri } : {}),
        ...(typeof file.bytes === 'string' ? { fileWithBytes: file.bytes } : {}),
        mimeType: asString(file.mimeType),
        name: asString(file.name),
      }),
      ...metadata,
    };
  }
  if (part.kind === 'data') return { data: { data: part.data }, ...metadata };
  return { text: typeof part.text === 'string' ? part.text : '', ...metadata };
}

export function sendParamsToWire(params: MessageSendParams): JsonObject {
  const { message, configuration, metadata } = params;
  return withDefined({
    message: withDefined({
      messageId: message.messageId,
      contextId: message.contextId,
      taskId: message.taskId,
      role: message.role === 'agent' ? 'ROLE_AGENT' : 'ROLE_USER',
      content: message.parts.map((part) => partToWire(part as unknown as JsonObject)),
      metadata: message.metadata,
      extensions: message.extensions,
    }),
    configuration: configuration
      ? withDefined({
          acceptedOutputModes: configuration.acceptedOutputModes,
          historyLength: configuration.historyLength,
          blocking: configuration.blocking,
        })
      : undefined,
    metadata,
  });
}
