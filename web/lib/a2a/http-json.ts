// The HTTP+JSON binding of A2A: requests posted in that binding's JSON form to its paths, plain
// answers and event streams read back into A2A objects (the mapping lives in http-json-wire.ts).
import type {
  AgentCard,
  MessageSendParams,
  Task,
  TaskIdParams,
  TaskQueryParams,
} from '@a2a-js/sdk';
import type { RequestOptions, Transport, TransportFactory } from '@a2a-js/sdk/client';
import { errorFromWire } from './agent-error';
import { eventFromWire, sendParamsToWire, taskFromWire } from './http-json-wire';
import { isObject, type JsonObject } from './parts';
import { MAX_EVENT_SIZE, readBoundedText } from './bounded-body';
import { readServerSentEvents } from './sse';
import {
  BindingWithoutPushNotifications,
  bindingFactory,
  type SendResult,
  type StreamEvent,
} from './transport-base';

export const HTTP_JSON = 'HTTP+JSON';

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
