import { base64ToBytes, bytesToBase64 } from '../base64';
import type { SentResponse } from '../commands';
import { invoke } from '../core';

export interface ShellFetchInit {
  method?: string | undefined;
  headers?: HeadersInit | undefined;
  body?: BodyInit | null | undefined;
  signal?: AbortSignal | null | undefined;
  /** Milliseconds; 120 000 unless given. */
  connectTimeout?: number | undefined;
  /** 10 unless given. */
  maxRedirections?: number | undefined;
}

const CONNECT_TIMEOUT_MS = 120_000;
const MAX_REDIRECTIONS = 10;

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('The operation was aborted.', 'AbortError');
}

async function encodeBody(
  body: BodyInit | null | undefined,
  headers: Headers,
): Promise<string | null> {
  if (body === null || body === undefined) {
    return null;
  }
  if (typeof body === 'string') {
    return bytesToBase64(new TextEncoder().encode(body));
  }
  if (body instanceof ArrayBuffer) {
    return bytesToBase64(new Uint8Array(body));
  }
  if (ArrayBuffer.isView(body)) {
    return bytesToBase64(new Uint8Array(body.buffer, body.byteOffset, body.byteLength));
  }
  // Form data, search parameters, blobs and streams: let the platform serialise them,
  // including the content type (the multipart boundary) when the caller set none.
  const serialised = new Response(body);
  const type = serialised.headers.get('content-type');
  if (type && !headers.has('content-type')) {
    headers.set('content-type', type);
  }
  return bytesToBase64(new Uint8Array(await serialised.arrayBuffer()));
}

function bodyStream(bodyRid: number, signal: AbortSignal | null | undefined) {
  let finished = false;
  let onAbort = () => {};
  const finish = () => {
    finished = true;
    signal?.removeEventListener('abort', onAbort);
  };
  const release = () => {
    if (!finished) {
      finish();
      invoke('http.fetch_cancel_body', { rid: bodyRid }).catch(() => {});
    }
  };
  return new ReadableStream<Uint8Array>({
    start(controller) {
      onAbort = () => {
        release();
        controller.error(signal ? abortReason(signal) : undefined);
      };
      if (signal?.aborted) {
        onAbort();
      } else {
        signal?.addEventListener('abort', onAbort, { once: true });
      }
    },
    async pull(controller) {
      try {
        const { chunk } = await invoke('http.fetch_read_body', {
          rid: bodyRid,
        });
        if (finished) {
          return;
        }
        if (chunk === null) {
          finish();
          controller.close();
        } else {
          controller.enqueue(base64ToBytes(chunk));
        }
      } catch (error) {
        if (!finished) {
          finish();
          controller.error(error);
        }
      }
    },
    cancel: release,
  });
}

const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function toResponse(sent: SentResponse, signal: AbortSignal | null | undefined): Response {
  const nullBody = NULL_BODY_STATUSES.has(sent.status);
  if (nullBody) {
    invoke('http.fetch_cancel_body', { rid: sent.rid }).catch(() => {});
  }
  const response = new Response(nullBody ? null : bodyStream(sent.rid, signal), {
    status: sent.status,
    statusText: sent.statusText,
    headers: sent.headers,
  });
  Object.defineProperty(response, 'url', { value: sent.url });
  return response;
}

/**
 * Sends a request through the shell's HTTP facility and answers a standard
 * `Response` whose body is read from the shell as it is consumed. Unlike the
 * page's own fetch, any header may be set (the API needs Origin and Referer).
 */
export async function shellFetch(url: string | URL, init: ShellFetchInit = {}): Promise<Response> {
  const { signal } = init;
  if (signal?.aborted) {
    throw abortReason(signal);
  }
  const headers = new Headers(init.headers);
  const body = await encodeBody(init.body, headers);
  const rid = await invoke('http.fetch', {
    method: (init.method ?? 'GET').toUpperCase(),
    url: String(url),
    headers: [...headers.entries()],
    body,
    connectTimeout: init.connectTimeout ?? CONNECT_TIMEOUT_MS,
    maxRedirections: init.maxRedirections ?? MAX_REDIRECTIONS,
  });

  const onAbort = () => {
    invoke('http.fetch_cancel', { rid }).catch(() => {});
  };
  signal?.addEventListener('abort', onAbort, { once: true });
  try {
    if (signal?.aborted) {
      onAbort();
      throw abortReason(signal);
    }
    const sent = await invoke('http.fetch_send', { rid });
    if (signal?.aborted) {
      throw abortReason(signal);
    }
    return toResponse(sent, signal);
  } catch (error) {
    throw signal?.aborted ? abortReason(signal) : error;
  } finally {
    signal?.removeEventListener('abort', onAbort);
  }
}
