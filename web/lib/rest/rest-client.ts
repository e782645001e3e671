// One factory of console API clients: base address, merged headers, the bearer token, query
// serialisation, cancellation, and the transport (the shell's HTTP facility or the browser's).
import axios, {
  type AxiosAdapter,
  type AxiosInstance,
  type AxiosProgressEvent,
  type AxiosRequestTransformer,
  type AxiosResponseTransformer,
  type ResponseType,
} from 'axios';
import { serializeQuery } from './query';
import { RestClientError, describeRequest, plainHeaders } from './rest-client-error';

export const NAMESPACE_HEADER = 'front-initiator-namespace';

export interface RestAuthorization {
  /** Asked on the first request of the page. */
  getToken(): Promise<string | null | undefined>;
  /** Asked on every later request. */
  refreshToken(): Promise<string | null | undefined>;
}

export interface RestResponse<T = unknown> {
  data: T;
  status: number;
  statusText: string;
  headers: Record<string, string>;
  config: unknown;
  request: unknown;
}

export type RestErrorHandler = (error: RestClientError) => void;

export interface RestClientConfig {
  authorization?: RestAuthorization;
  /** Headers of every request. */
  headers?: Record<string, string>;
  /** Query parameters of every request; a request's own win. */
  params?: Record<string, unknown>;
  /** Runs for every failed request unless the instance skips error handling. */
  onError?: (error: RestClientError, handler: RestErrorHandler | undefined) => void;
  onResponse?: (response: RestResponse) => void;
  serializeParams?: (params: Record<string, unknown>) => string;
  adapter?: AxiosAdapter;
  transformRequest?: AxiosRequestTransformer[];
  transformResponse?: AxiosResponseTransformer[];
  /** The transport reports cancellations itself: the signal goes to it, not to axios. */
  transportCancels?: boolean;
}

export interface RestInstanceOptions {
  baseURL: string;
  namespace?: string;
  headers?: Record<string, string>;
  skipErrorHandling?: boolean;
  responseType?: ResponseType;
  transformRequest?: AxiosRequestTransformer[];
  transformResponse?: AxiosResponseTransformer[];
}

export interface RequestOptions {
  url?: string;
  params?: Record<string, unknown>;
  signal?: AbortSignal;
  /** Names of default headers to leave out of this request. */
  disableHeaders?: readonly string[];
  onUploadProgress?: (event: AxiosProgressEvent) => void;
}

export interface ReadOptions extends RequestOptions {
  responseType?: ResponseType;
}

export interface WriteOptions extends RequestOptions {
  body?: unknown;
}

export type PostOptions = WriteOptions & ReadOptions;

/** The merged configuration of one instance. */
export interface RestInstanceConfig {
  baseURL: string;
  headers: Record<string, string>;
  skipErrorHandling: boolean;
  responseType: ResponseType | undefined;
  transformRequest: AxiosRequestTransformer[] | undefined;
  transformResponse: AxiosResponseTransformer[] | undefined;
  adapter: AxiosAdapter | undefined;
  transportCancels: boolean;
}

/** Cancellations are the caller's own doing, never an error to report. */
export function isCancellation(error: RestClientError): boolean {
  return error.code === 'ERR_CANCELED' || error.message === 'canceled';
}

function withoutHeaders(
  headers: Record<string, string>,
  disabled: readonly string[] | undefined,
): Record<string, string> {
  if (!disabled?.length) {
    return { ...headers };
  }
  const names = new Set(disabled.map((name) => name.toLowerCase()));
  return Object.fromEntries(
    Object.entries(headers).filter(([name]) => !names.has(name.toLowerCase())),
  );
}

export class RestClientInstance {
  readonly #config: RestInstanceConfig;
  readonly #axios: AxiosInstance;
  readonly #controllers = new Set<AbortController>();

  constructor(
    private readonly factory: RestClientFactory,
    config: RestInstanceConfig,
  ) {
    this.#config = config;
    this.#axios = axios.create({
      baseURL: config.baseURL,
      paramsSerializer: { serialize: (params) => factory.serializeParams(params) },
      ...(config.responseType ? { responseType: config.responseType } : {}),
      ...(config.transformRequest ? { transformRequest: config.transformRequest } : {}),
      ...(config.transformResponse ? { transformResponse: config.transformResponse } : {}),
      ...(config.adapter ? { adapter: config.adapter } : {}),
    });
  }

  getInstanceConfig(): RestInstanceConfig {
    return { ...this.#config, headers: { ...this.#config.headers } };
  }

  /** Aborts every running request of this instance that was started without a caller signal. */
  abortAllRequests(): void {
    for (const controller of this.#controllers) {
      controller.abort();
    }
    this.#controllers.clear();
  }

  get<T = unknown>(options: ReadOptions = {}): Promise<RestResponse<T>> {
    return this.#send<T>('get', options, options.responseType);
  }

  post<T = unknown>(options: PostOptions = {}): Promise<RestResponse<T>> {
    return this.#send<T>('post', options, options.responseType, options.body);
  }

  put<T = unknown>(options: WriteOptions = {}): Promise<RestResponse<T>> {
    return this.#send<T>('put', options, undefined, options.body);
  }

  patch<T = unknown>(options: WriteOptions = {}): Promise<RestResponse<T>> {
    return this.#send<T>('patch', options, undefined, options.body);
  }

  delete<T = unknown>(options: WriteOptions = {}): Promise<RestResponse<T>> {
    return this.#send<T>('delete', options, undefined, options.body);
  }

  async #send<T>(
    method: string,
    options: RequestOptions,
    responseType: ResponseType | undefined,
    body?: unknown,
  ): Promise<RestResponse<T>> {
    const headers = withoutHeaders(this.#config.headers, options.disableHeaders);
    const token = await this.factory.bearerToken();
    if (token) {
      headers.authorization = `Bearer ${token}`;
    }
    const params = { ...this.factory.defaultParams(), ...(options.params ?? {}) };
    let controller: AbortController | undefined;
    let signal = options.signal;
    if (!signal) {
      controller = new AbortController();
      this.#controllers.add(controller);
      signal = controller.signal;
    }
    const request = {
      method,
      url: options.url ?? '',
      params,
      headers,
      ...(this.#config.transportCancels ? { transportSignal: signal } : { signal }),
      ...(body === undefined ? {} : { data: body }),
      ...(responseType ? { responseType } : {}),
      ...(options.onUploadProgress ? { onUploadProgress: options.onUploadProgress } : {}),
    };
    try {
      const response = await this.#axios.request(request);
      const result: RestResponse<T> = {
        data: response.data as T,
        status: response.status,
        statusText: response.statusText,
        headers: plainHeaders(response.headers),
        config: response.config,
        request: response.request,
      };
      this.factory.responded(result);
      return result;
    } catch (cause) {
      const error = new RestClientError(
        cause,
        describeRequest({ ...request, url: this.#axios.getUri(request) }),
      );
      this.factory.failed(error, this.#config.skipErrorHandling);
      throw error;
    } finally {
      if (controller) {
        this.#controllers.delete(controller);
      }
    }
  }
}

export class RestClientFactory {
  #defaultConfig: RestClientConfig;
  #customConfig: RestClientConfig = {};
  #token: string | undefined;
  #tokenAsked = false;
  #errorHandler: RestErrorHandler | undefined;

  constructor(defaultConfig: RestClientConfig) {
    this.#defaultConfig = defaultConfig;
  }

  setCustomConfig(config: RestClientConfig): void {
    this.#customConfig = config;
  }

  /** The caller-supplied handler that the error hook passes failures to. */
  setErrorHandler(handler: RestErrorHandler | undefined): void {
    this.#errorHandler = handler;
  }

  createInstance(options: RestInstanceOptions): RestClientInstance {
    const headers = {
      ...this.#defaultConfig.headers,
      ...this.#customConfig.headers,
      ...options.headers,
      ...(options.namespace ? { [NAMESPACE_HEADER]: options.namespace } : {}),
    };
    const adapter = this.#customConfig.adapter ?? this.#defaultConfig.adapter;
    return new RestClientInstance(this, {
      baseURL: options.baseURL,
      headers,
      skipErrorHandling: options.skipErrorHandling ?? false,
      responseType: options.responseType,
      transformRequest:
        options.transformRequest ??
        this.#customConfig.transformRequest ??
        this.#defaultConfig.transformRequest,
      transformResponse:
        options.transformResponse ??
        this.#customConfig.transformResponse ??
        this.#defaultConfig.transformResponse,
      adapter,
      transportCancels:
        this.#customConfig.transportCancels ?? this.#defaultConfig.transportCancels ?? false,
    });
  }

  /** The token for the next request: asked of the provider, else the last one remembered. */
  async bearerToken(): Promise<string | undefined> {
    const authorization = this.#defaultConfig.authorization;
    if (!authorization) {
      return this.#token;
    }
    const first = !this.#tokenAsked;
    this.#tokenAsked = true;
    let fresh: string | null | undefined;
    try {
      fresh = await (first ? authorization.getToken() : authorization.refreshToken());
    } catch {
      fresh = undefined;
    }
    if (fresh) {
      this.#token = fresh;
    }
    return this.#token;
  }

  defaultParams(): Record<string, unknown> {
    return { ...this.#defaultConfig.params, ...this.#customConfig.params };
  }

  serializeParams(params: Record<string, unknown>): string {
    return (this.#defaultConfig.serializeParams ?? serializeQuery)(params);
  }

  responded(response: RestResponse): void {
    this.#defaultConfig.onResponse?.(response);
  }

  failed(error: RestClientError, skipErrorHandling: boolean): void {
    if (skipErrorHandling) {
      return;
    }
    try {
      this.#defaultConfig.onError?.(error, this.#errorHandler);
    } catch {
      // A failing handler must not change what the caller receives.
    }
  }
}
