import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from './base64';
import { shellFetch } from './shell-fetch';
import { installFakeShell, type FakeShell } from './testing/fake-shell';

let shell: FakeShell;

function serve(chunks: string[], status = 200) {
  const left = [...chunks];
  shell.answer('http.fetch', () => 7);
  shell.answer('http.fetch_send', () => ({
    status,
    statusText: status === 200 ? 'OK' : 'Not Found',
    url: 'https://api.test/final',
    headers: [['content-type', 'application/json']],
    rid: 8,
  }));
  shell.answer('http.fetch_read_body', () => {
    const chunk = left.shift();
    return { chunk: chunk === undefined ? null : bytesToBase64(new TextEncoder().encode(chunk)) };
  });
  shell.answer('http.fetch_cancel', () => null);
  shell.answer('http.fetch_cancel_body', () => null);
}

beforeEach(() => {
  shell = installFakeShell();
});

afterEach(() => {
  shell.remove();
});

describe('shellFetch', () => {
  it('sends the request through the shell with any header and a Base64 body', async () => {
    serve([]);
    await shellFetch('https://api.test/u-api/x', {
      method: 'post',
      headers: { Origin: 'https://console.test', 'Content-Type': 'application/json' },
      body: '{"name":"Агент"}',
    });
    const [fetchCall] = shell.calls;
    expect(fetchCall).toEqual({
      cmd: 'http.fetch',
      args: {
        method: 'POST',
        url: 'https://api.test/u-api/x',
        headers: [
          ['content-type', 'application/json'],
          ['origin', 'https://console.test'],
        ],
        body: expect.any(String),
        connectTimeout: 120_000,
        maxRedirections: 10,
      },
    });
    const body = String(fetchCall?.args.body);
    expect(new TextDecoder().decode(base64ToBytes(body))).toBe('{"name":"Агент"}');
  });

  it('answers a standard response whose body is read chunk by chunk', async () => {
    serve(['{"items":', '[1,2]}'], 404);
    const response = await shellFetch('https://api.test/items');

    expect([response.status, response.statusText, response.ok, response.url]).toEqual([
      404,
      'Not Found',
      false,
      'https://api.test/final',
    ]);
    expect(response.headers.get('Content-Type')).toBe('application/json');
    expect(await response.json()).toEqual({ items: [1, 2] });
    expect(shell.commands()).toEqual([
      'http.fetch',
      'http.fetch_send',
      'http.fetch_read_body',
      'http.fetch_read_body',
      'http.fetch_read_body',
    ]);
  });

  it.each([204, 205, 304])(
    'answers status %s without a body and releases the one the shell holds',
    async (status) => {
      serve(['never read'], status);
      const response = await shellFetch('https://api.test/unchanged');
      expect([response.status, response.body]).toEqual([status, null]);
      expect(await response.text()).toBe('');
      expect(shell.commands()).toEqual(['http.fetch', 'http.fetch_send', 'http.fetch_cancel_body']);
      expect(shell.calls.at(-1)?.args).toEqual({ rid: 8 });
    },
  );

  it('sends form data as multipart with the boundary the body was written with', async () => {
    serve([]);
    const form = new FormData();
    form.append('name', 'notes');
    form.append('file', new Blob(['plain text'], { type: 'text/plain' }), 'notes.txt');
    await shellFetch('https://api.test/upload', { method: 'POST', body: form });

    const args = shell.calls[0]?.args ?? {};
    const headers = new Map(args.headers as [string, string][]);
    const boundary = /^multipart\/form-data; boundary=(.+)$/.exec(
      headers.get('content-type') ?? '',
    )?.[1];
    expect(boundary).toBeTruthy();
    const body = new TextDecoder().decode(base64ToBytes(String(args.body)));
    expect(body.startsWith(`--${String(boundary)}\r\n`)).toBe(true);
    expect(body).toContain('filename="notes.txt"');
    expect(body).toContain('plain text');
    expect(body.trimEnd().endsWith(`--${String(boundary)}--`)).toBe(true);
  });

  it('keeps a content type the caller set for a serialised body', async () => {
    serve([]);
    await shellFetch('https://api.test/form', {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
      body: new URLSearchParams({ q: 'a b' }),
    });
    const args = shell.calls[0]?.args ?? {};
    expect(args.headers).toEqual([
      ['content-type', 'application/x-www-form-urlencoded; charset=utf-8'],
    ]);
    expect(new TextDecoder().decode(base64ToBytes(String(args.body)))).toBe('q=a+b');
  });

  it('cancels the request when its signal aborts', async () => {
    serve(['never read']);
    const controller = new AbortController();
    shell.answer('http.fetch_send', () => {
      controller.abort();
      throw new Error('Request cancelled');
    });
    await expect(
      shellFetch('https://api.test/slow', { signal: controller.signal }),
    ).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.calls).toContainEqual({ cmd: 'http.fetch_cancel', args: { rid: 7 } });
  });

  it('stops reading the body when the signal aborts later', async () => {
    serve(['first', 'second']);
    const controller = new AbortController();
    const response = await shellFetch('https://api.test/stream', { signal: controller.signal });
    const reader = response.body?.getReader();
    if (!reader) {
      throw new Error('the response has no body');
    }
    await reader.read();
    controller.abort();

    await expect(reader.read()).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.calls).toContainEqual({ cmd: 'http.fetch_cancel_body', args: { rid: 8 } });
  });

  it('never sends an already aborted request', async () => {
    serve([]);
    await expect(
      shellFetch('https://api.test/', { signal: AbortSignal.abort() }),
    ).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.calls).toEqual([]);
  });
});
