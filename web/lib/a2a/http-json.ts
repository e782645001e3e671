// The HTTP+JSON binding of A2A: requests in that binding's JSON form (the protocol buffer JSON
// mapping), its answers and stream events turned into the A2A objects the rest of the client reads.
// Part metadata and file names travel both ways, and file bytes stay the base64 text they are on
// the wire (no decoding, so nothing here needs Node's Buffer).
import type {
  AgentCard,
  MessageSendParams,
  Task,
  TaskIdParams,
  TaskQueryParams,
} from '@a2a-js/sdk';
import {
  AuthenticatedExtendedCardNotConfiguredError,
  ContentTypeNotSupportedError,
  InvalidAgentResponseError,
  PushNotificationNotSupportedError,
  TaskNotCancelableError,
  TaskNotFoundError,
  UnsupportedOperationError,
  type RequestOptions,
  type Transport,
  type TransportFactory,
} from '@a2a-js/sdk/client';
import { errorDataText } from './error-data';
import { asString, isObject, type JsonObject } from './parts';
import { MAX_EVENT_SIZE, readBoundedText } from './bounded-body';
import { readServerSentEvents } from './sse';
import {
  BindingWithoutPushNotifications,
  bindingFactory,
  type SendResult,
  type StreamEvent,
} from './transport-base';

export const HTTP_JSON = 'HTTP+JSON';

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

// Errors ----------------------------------------------------------------------------------------

/** The error of an A2A error object {code, message, data}. */
export function errorFromWire(error: unknown): Error {
  const object = isObject(error) ? error : {};
  const message = asString(object.message) ?? 'Unknown error';
  switch (object.code) {
    case -32001:
      return new TaskNotFoundError(message);
    case -32002:
      return new TaskNotCancelableError(message);
    case -32003:
      return new PushNotificationNotSupportedError(message);
    case -32004:
      return new UnsupportedOperationError(message);
    case -32005:
      return new ContentTypeNotSupportedError(message);
    case -32006:
      return new InvalidAgentResponseError(message);
    case -32007:
      return new AuthenticatedExtendedCardNotConfiguredError(message);
    default: {
      const code = typeof object.code === 'number' ? object.code : 'none';
      const data = object.data !== undefined ? ` Data: ${errorDataText(object.data)}` : '';
      return new Error(`${message} (Code: ${code})${data}`);
    }
  }
}

async function failedAnswer(response: Response, path: string): Promise<Error> {
  const body = await readBoundedText(response, MAX_EVENT_SIZE, `The answer of ${path}`).catch(
    () => '',
  );
  try {
    const parsed: unknown = JSON.parse(body);
    if (isObject(parsed) && typeof parsed.code === 'number') return errorFromWire(parsed);
  } catch {
    // Not an error object; the text itself is shown.
  }
  return new Error(
    `HTTP error for ${path}! Status: ${response.status} ${response.statusText}. Response: ${
      body === '' ? '(empty)' : body.slice(0, 500)
    }`,
  );
}

function parseJson(text: string, what: string): unknown {
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new Error(
      `Failed to parse ${what}: "${text.slice(0, 100)}". ${error instanceof Error ? error.message : ''}`.trim(),
      { cause: error },
    );
  }
}

// The transport ---------------------------------------------------------------------------------

export class HttpJsonTransport extends BindingWithoutPushNotifications implements Transport {
  readonly #endpoint: string;
  readonly #fetch: typeof fetch;

  constructor(endpoint: string, fetchImpl: typeof fetch) {
    super();
    this.#endpoint = endpoint.replace(/\/+$/, '');
    this.#fetch = fetchImpl;
  }

  async #request(
    method: 'GET' | 'POST',
    path: string,
    body: JsonObject | undefined,
    options: RequestOptions | undefined,
  ): Promise<unknown> {
    const response = await this.#fetch(`${this.#endpoint}${path}`, {
      method,
      headers: {
        ...options?.serviceParameters,
        'Content-Type': 'application/json',
        Accept: 'application/json',
      },
      ...(body !== undefined ? { body: JSON.stringify(body) } : {}),
      ...(options?.signal ? { signal: options.signal } : {}),
    });
    if (!response.ok) throw await failedAnswer(response, path);
    const text = await readBoundedText(response, MAX_EVENT_SIZE, `The answer of ${path}`);
    return parseJson(text, `the answer of ${path}`);
  }

  async *#stream(
    path: string,
    body: JsonObject | undefined,
    options: RequestOptions | undefined,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    const response = await this.#fetch(`${this.#endpoint}${path}`, {
      method: 'POST',
      headers: {
        ...options?.serviceParameters,
        'Content-Type': 'application/json',
        Accept: 'text/event-stream',
      },
      ...(body !== undefined ? { body: JSON.stringify(body) } : {}),
      ...(options?.signal ? { signal: options.signal } : {}),
    });
    if (!response.ok) throw await failedAnswer(response, path);
    if (!(response.headers.get('Content-Type') ?? '').startsWith('text/event-stream')) {
      await response.body?.cancel().catch(() => undefined);
      throw new Error(
        `Invalid response Content-Type for SSE stream for ${path}. Expected 'text/event-stream'.`,
      );
    }
    for await (const event of readServerSentEvents(response)) {
      const data = parseJson(event.data, 'SSE event data');
      if (event.type === 'error') {
        const error = errorFromWire(isObject(data) && isObject(data.error) ? data.error : data);
        throw new Error(`SSE event contained an error: ${error.message}`, { cause: error });
      }
      yield eventFromWire(data) as unknown as StreamEvent;
    }
  }

  async getExtendedAgentCard(options?: RequestOptions): Promise<AgentCard> {
    const card = await this.#request('GET', '/v1/card', undefined, options);
    if (!isObject(card)) throw new Error('The agent answered /v1/card with no card');
    return {
      ...card,
      capabilities: isObject(card.capabilities) ? card.capabilities : {},
    } as unknown as AgentCard;
  }

  async sendMessage(params: MessageSendParams, options?: RequestOptions): Promise<SendResult> {
    const answer = await this.#request(
      'POST',
      '/v1/message:send',
      sendParamsToWire(params),
      options,
    );
    return eventFromWire(answer) as unknown as SendResult;
  }

  sendMessageStream(
    params: MessageSendParams,
    options?: RequestOptions,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    return this.#stream('/v1/message:stream', sendParamsToWire(params), options);
  }

  async getTask(params: TaskQueryParams, options?: RequestOptions): Promise<Task> {
    const query =
      params.historyLength !== undefined ? `?historyLength=${String(params.historyLength)}` : '';
    const answer = await this.#request(
      'GET',
      `/v1/tasks/${encodeURIComponent(params.id)}${query}`,
      undefined,
      options,
    );
    return taskFromWire(
      isObject(answer) && isObject(answer.task) ? answer.task : answer,
    ) as unknown as Task;
  }

  async cancelTask(params: TaskIdParams, options?: RequestOptions): Promise<Task> {
    const answer = await this.#request(
      'POST',
      `/v1/tasks/${encodeURIComponent(params.id)}:cancel`,
      undefined,
      options,
    );
    return taskFromWire(answer) as unknown as Task;
  }

  resubscribeTask(
    params: TaskIdParams,
    options?: RequestOptions,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    return this.#stream(`/v1/tasks/${encodeURIComponent(params.id)}:subscribe`, undefined, options);
  }
}

export function httpJsonTransportFactory(fetchImpl: typeof fetch): TransportFactory {
  return bindingFactory(HTTP_JSON, (endpoint) => new HttpJsonTransport(endpoint, fetchImpl));
}
