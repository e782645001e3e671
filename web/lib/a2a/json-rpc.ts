// The JSON-RPC binding of A2A: requests posted to the endpoint with a request id counted per client
// from 1, plain answers and event streams checked against that id, streams read by our own SSE
// reader (so a last event without a line break after it is delivered).
import type {
  AgentCard,
  MessageSendParams,
  Task,
  TaskIdParams,
  TaskQueryParams,
} from '@a2a-js/sdk';
import type { RequestOptions, Transport, TransportFactory } from '@a2a-js/sdk/client';
import {
  BindingWithoutPushNotifications,
  bindingFactory,
  type SendResult,
  type StreamEvent,
} from './transport-base';
import { errorDataText } from './error-data';
import { errorFromWire } from './agent-error';
import { isObject, type JsonObject } from './parts';
import { MAX_EVENT_SIZE, readBoundedText } from './bounded-body';
import { readServerSentEvents } from './sse';

export const JSON_RPC = 'JSONRPC';

/** The error of a JSON-RPC error object; the standard A2A codes get their named errors. */
export function jsonRpcError(error: unknown): Error {
  const object = isObject(error) ? error : {};
  const code = object.code;
  if (typeof code === 'number' && code <= -32001 && code >= -32007) return errorFromWire(object);
  const message = typeof object.message === 'string' ? object.message : 'Unknown error';
  return new Error(
    `JSON-RPC error: ${message} (Code: ${String(code)}) Data: ${errorDataText(object.data ?? {})}`,
  );
}

function describe(value: unknown): string {
  return value === undefined ? 'undefined' : errorDataText(value);
}

export class JsonRpcTransport extends BindingWithoutPushNotifications implements Transport {
  readonly #endpoint: string;
  readonly #fetch: typeof fetch;
  #nextId = 1;

  constructor(endpoint: string, fetchImpl: typeof fetch) {
    super();
    this.#endpoint = endpoint;
    this.#fetch = fetchImpl;
  }

  #post(
    method: string,
    params: unknown,
    id: number,
    accept: string,
    options: RequestOptions | undefined,
  ): Promise<Response> {
    return this.#fetch(this.#endpoint, {
      method: 'POST',
      headers: {
        ...options?.serviceParameters,
        'Content-Type': 'application/json',
        Accept: accept,
      },
      body: JSON.stringify({ jsonrpc: '2.0', method, params, id }),
      ...(options?.signal ? { signal: options.signal } : {}),
    });
  }

  async #call(method: string, params: unknown, options?: RequestOptions): Promise<unknown> {
    const id = this.#nextId++;
    const response = await this.#post(method, params, id, 'application/json', options);
    const text = await readBoundedText(response, MAX_EVENT_SIZE, `The answer of ${method}`);
    let answer: unknown;
    try {
      answer = JSON.parse(text);
    } catch (error) {
      const status = `Status: ${response.status} ${response.statusText}`;
      throw new Error(
        response.ok
          ? `Invalid JSON answer for ${method}: "${text.slice(0, 100)}"`
          : `HTTP error for ${method}! ${status}. Response: ${text === '' ? '(empty or non-JSON response)' : text}`,
        { cause: error },
      );
    }
    if (!response.ok) {
      if (isObject(answer) && answer.jsonrpc !== undefined && answer.error !== undefined) {
        throw jsonRpcError(answer.error);
      }
      throw new Error(
        `HTTP error for ${method}! Status: ${response.status} ${response.statusText}. Response: ${text}`,
      );
    }
    if (!isObject(answer) || answer.id !== id) {
      const got = isObject(answer) ? answer.id : undefined;
      throw new Error(
        `JSON-RPC response ID mismatch for method ${method}. Expected ${id}, got ${describe(got)}.`,
      );
    }
    if ('error' in answer) throw jsonRpcError(answer.error);
    return answer.result;
  }

  async *#stream(
    method: string,
    params: unknown,
    options: RequestOptions | undefined,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    const id = this.#nextId++;
    const response = await this.#post(method, params, id, 'text/event-stream', options);
    const opening = `HTTP error establishing stream for ${method}: ${response.status} ${response.statusText}`;
    if (!response.ok) {
      const text = await readBoundedText(response, MAX_EVENT_SIZE, `The answer of ${method}`).catch(
        () => '',
      );
      let answer: unknown;
      try {
        answer = JSON.parse(text);
      } catch (error) {
        throw new Error(`${opening}. Response: ${text === '' ? '(empty)' : text}`, {
          cause: error,
        });
      }
      if (isObject(answer) && isObject(answer.error)) {
        throw new Error(
          `${opening}. RPC Error: ${String(answer.error.message)} (Code: ${String(answer.error.code)})`,
        );
      }
      throw new Error(opening);
    }
    if (!(response.headers.get('Content-Type') ?? '').startsWith('text/event-stream')) {
      await response.body?.cancel().catch(() => undefined);
      throw new Error(
        `Invalid response Content-Type for SSE stream for ${method}. Expected 'text/event-stream'.`,
      );
    }
    for await (const event of readServerSentEvents(response)) {
      let answer: unknown;
      try {
        answer = JSON.parse(event.data);
      } catch (error) {
        throw new Error(
          `Failed to parse SSE event data: "${event.data.slice(0, 100)}...". Original error: ${
            error instanceof Error ? error.message : 'Unknown error'
          }`,
          { cause: error },
        );
      }
      const object: JsonObject = isObject(answer) ? answer : {};
      if (object.id !== id) {
        throw new Error(
          `JSON-RPC response ID mismatch in SSE event. Expected ${id}, got ${describe(object.id)}.`,
        );
      }
      if ('error' in object) {
        const error = isObject(object.error) ? object.error : {};
        throw new Error(
          `SSE event contained an error: ${String(error.message)} (Code: ${String(error.code)}) Data: ${errorDataText(error.data ?? {})}`,
          { cause: jsonRpcError(error) },
        );
      }
      if (object.result === undefined) {
        throw new Error(
          `SSE event JSON-RPC response is missing 'result' field. Data: ${event.data.slice(0, 200)}`,
        );
      }
      yield object.result as StreamEvent;
    }
  }

  async getExtendedAgentCard(options?: RequestOptions): Promise<AgentCard> {
    const card = await this.#call('agent/getAuthenticatedExtendedCard', undefined, options);
    if (!isObject(card)) throw new Error('The agent answered its extended card with no card');
    return card as unknown as AgentCard;
  }

  async sendMessage(params: MessageSendParams, options?: RequestOptions): Promise<SendResult> {
    return (await this.#call('message/send', params, options)) as SendResult;
  }

  sendMessageStream(
    params: MessageSendParams,
    options?: RequestOptions,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    return this.#stream('message/stream', params, options);
  }

  async getTask(params: TaskQueryParams, options?: RequestOptions): Promise<Task> {
    return (await this.#call('tasks/get', params, options)) as Task;
  }

  async cancelTask(params: TaskIdParams, options?: RequestOptions): Promise<Task> {
    return (await this.#call('tasks/cancel', params, options)) as Task;
  }

  resubscribeTask(
    params: TaskIdParams,
    options?: RequestOptions,
  ): AsyncGenerator<StreamEvent, void, undefined> {
    return this.#stream('tasks/resubscribe', params, options);
  }
}

export function jsonRpcTransportFactory(fetchImpl: typeof fetch): TransportFactory {
  return bindingFactory(JSON_RPC, (endpoint) => new JsonRpcTransport(endpoint, fetchImpl));
}
