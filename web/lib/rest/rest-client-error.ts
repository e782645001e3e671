import { isAxiosError } from 'axios';

/** What a failed request brought back, when a response came at all. */
export interface RestErrorResponse {
  data: unknown;
  status: number;
  statusText: string;
  headers: Record<string, string>;
}

/** The request as it was sent, with the bearer token masked. */
export interface SentRequest {
  method: string;
  url: string;
  params?: unknown;
  headers: Record<string, string>;
}

export const MASKED_AUTHORIZATION = 'Bearer ***';

/** Header values as plain strings; lists joined by ", ", empty values left out. */
export function plainHeaders(headers: unknown): Record<string, string> {
  const source =
    headers && typeof (headers as { toJSON?: unknown }).toJSON === 'function'
      ? (headers as { toJSON: () => unknown }).toJSON()
      : headers;
  const result: Record<string, string> = {};
  if (source instanceof Headers) {
    source.forEach((value, name) => (result[name] = value));
    return result;
  }
  if (typeof source !== 'object' || source === null) {
    return result;
  }
  for (const [name, value] of Object.entries(source)) {
    const text = Array.isArray(value)
      ? value.filter((item) => item !== undefined && item !== null && item !== '').join(', ')
      : value === undefined || value === null || value === false
        ? ''
        : String(value);
    if (text !== '') {
      result[name] = text;
    }
  }
  return result;
}

function maskedHeaders(headers: unknown): Record<string, string> {
  const plain = plainHeaders(headers);
  for (const name of Object.keys(plain)) {
    if (name.toLowerCase() === 'authorization') {
      plain[name] = MASKED_AUTHORIZATION;
    }
  }
  return plain;
}

/**
 * The error of every failed request. It never carries the bearer token: the request it
 * describes has the authorization header masked, so screens may log it as it stands.
 */
export class RestClientError extends Error {
  override readonly name = 'RestClientError';
  readonly code: string | undefined;
  readonly status: number | undefined;
  readonly request: SentRequest | undefined;
  readonly response: RestErrorResponse | undefined;

  constructor(error: unknown, request?: SentRequest) {
    super(error instanceof Error ? error.message : String(error));
    let code: string | undefined;
    let response: RestErrorResponse | undefined;
    if (isAxiosError(error)) {
      code = error.code;
      if (error.response) {
        response = {
          data: error.response.data,
          status: error.response.status,
          statusText: error.response.statusText,
          headers: plainHeaders(error.response.headers),
        };
      }
    } else if (error instanceof Error && 'code' in error && typeof error.code === 'string') {
      code = error.code;
    }
    this.code = code;
    this.response = response;
    this.status = response?.status;
    this.request = request;
  }
}

export function describeRequest(config: {
  method?: string | undefined;
  url?: string | undefined;
  params?: unknown;
  headers?: unknown;
}): SentRequest {
  const request: SentRequest = {
    method: (config.method ?? 'get').toUpperCase(),
    url: config.url ?? '',
    headers: maskedHeaders(config.headers),
  };
  if (config.params !== undefined) {
    request.params = config.params;
  }
  return request;
}
