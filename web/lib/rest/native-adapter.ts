// The transport inside the shell: every request goes through the shell's HTTP facility, which,
// unlike the page's fetch, may send the API's own Origin and Referer with changing requests.
import axios, { AxiosError, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios';
import { isInsideShell, shellFetch } from '../bridge';
import { plainHeaders } from './rest-client-error';

declare module 'axios' {
  interface AxiosRequestConfig {
    /**
     * The abort signal when the transport itself reports cancellations (the shell's facility
     * answers "Request cancelled"), instead of axios's own "canceled".
     */
    transportSignal?: AbortSignal | undefined;
  }
}

export const CONNECT_TIMEOUT_MS = 120_000;
export const MAX_REDIRECTIONS = 10;
export const SHELL_CANCELLED_MESSAGE = 'Request cancelled';

const CHANGING_METHODS = new Set(['POST', 'PUT', 'PATCH', 'DELETE']);

function hasHeader(headers: Record<string, string>, name: string): boolean {
  return Object.keys(headers).some((key) => key.toLowerCase() === name);
}

/** Sets a header, dropping any of the same name under another capitalisation. */
function replaceHeader(
  headers: Record<string, string>,
  name: string,
  value: string,
): Record<string, string> {
  const others = Object.entries(headers).filter(
    ([key]) => key.toLowerCase() !== name.toLowerCase(),
  );
  return { ...Object.fromEntries(others), [name]: value };
}

function isSentAsIs(data: unknown): data is BodyInit {
  return (
    typeof data === 'string' ||
    data instanceof ArrayBuffer ||
    ArrayBuffer.isView(data) ||
    (typeof Blob !== 'undefined' && data instanceof Blob) ||
    (typeof FormData !== 'undefined' && data instanceof FormData) ||
    data instanceof URLSearchParams
  );
}

function requestBody(
  data: unknown,
  method: string,
  headers: Record<string, string>,
): BodyInit | undefined {
  if (data === undefined || data === null || method === 'GET' || method === 'HEAD') {
    return undefined;
  }
  if (isSentAsIs(data)) {
    return data;
  }
  if (!hasHeader(headers, 'content-type')) {
    headers['Content-Type'] = 'application/json';
    headers.Accept = 'application/json';
  }
  return JSON.stringify(data);
}

async function decodeBody(response: Response, responseType: string | undefined): Promise<unknown> {
  switch (responseType) {
    case 'arraybuffer':
      return response.arrayBuffer();
    case 'blob':
      return response.blob();
    case 'text':
    case 'document':
      return response.text();
    default:
      return decodeText(await response.text());
  }
}

/** The standard transport, for when the bridge has gone. */
function standardAdapter() {
  return axios.getAdapter(axios.defaults.adapter);
}

/** JSON by default: an empty text gives null and text that is not JSON stays text. */
function decodeText(text: string): unknown {
  if (text === '') {
    return null;
  }
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

async function viaStandardTransport(config: InternalAxiosRequestConfig): Promise<AxiosResponse> {
  const signal = config.transportSignal ?? config.signal;
  const response = await standardAdapter()({ ...config, ...(signal ? { signal } : {}) });
  const jsonExpected = config.responseType === undefined || config.responseType === 'json';
  if (jsonExpected && typeof response.data === 'string') {
    response.data = decodeText(response.data);
  }
  return response;
}

export async function nativeHttpAdapter(
  config: InternalAxiosRequestConfig,
): Promise<AxiosResponse> {
  if (!isInsideShell()) {
    return viaStandardTransport(config);
  }
  const url = axios.getUri(config);
  const method = (config.method ?? 'get').toUpperCase();
  let headers = plainHeaders(config.headers);
  const body = requestBody(config.data, method, headers);
  if (CHANGING_METHODS.has(method)) {
    const { origin } = new URL(url);
    headers = replaceHeader(replaceHeader(headers, 'Origin', origin), 'Referer', `${origin}/`);
  }
  const signal = config.transportSignal ?? (config.signal as AbortSignal | undefined);
  let response: Response;
  let data: unknown;
  try {
    response = await shellFetch(url, {
      method,
      headers,
      body: body ?? null,
      signal,
      connectTimeout: CONNECT_TIMEOUT_MS,
      maxRedirections: MAX_REDIRECTIONS,
    });
    data = await decodeBody(response, config.responseType);
  } catch (error) {
    if (signal?.aborted) {
      throw new Error(SHELL_CANCELLED_MESSAGE, { cause: error });
    }
    throw error;
  }
  const result: AxiosResponse = {
    data,
    status: response.status,
    statusText: response.statusText,
    headers: plainHeaders(response.headers),
    config,
    request: undefined,
  };
  if (response.status < 200 || response.status > 299) {
    throw new AxiosError(
      `Request failed with status ${response.status}`,
      String(response.status),
      config,
      undefined,
      result,
    );
  }
  return result;
}
