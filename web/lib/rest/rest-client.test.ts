import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { base64ToBytes, bytesToBase64 } from '../bridge/base64';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { isSameOriginMode, shellRestConfig } from './clients';
import {
  HOME_PAGE_WITHOUT_PROJECT,
  fetchProjectContext,
  projectPath,
  requireProjectId,
} from './project-context';
import { serializeQuery } from './query';
import { RestClientFactory, isCancellation, type RestClientConfig } from './rest-client';
import { RestClientError } from './rest-client-error';

const API = 'https://api.test';

interface SentRequest {
  method: string;
  url: string;
  headers: [string, string][];
  body: string | null;
}

interface Answer {
  status?: number;
  body?: string;
  headers?: [string, string][];
}

let shell: FakeShell;
let sent: SentRequest[];

/** The shell's HTTP facility: each request answered by `route`, or held until cancelled. */
function serve(route: (request: SentRequest) => Answer | 'hold') {
  const requests = new Map<number, SentRequest>();
  const held = new Map<number, (error: Error) => void>();
  let next = 1;
  shell.answer('http.fetch', (args) => {
    const request: SentRequest = {
      method: String(args.method),
      url: String(args.url),
      headers: args.headers as [string, string][],
      body: args.body ? new TextDecoder().decode(base64ToBytes(String(args.body))) : null,
    };
    sent.push(request);
    requests.set(next, request);
    return next++;
  });
  shell.answer('http.fetch_send', ({ rid }) => {
    const request = requests.get(Number(rid));
    const answer = request ? route(request) : { status: 500 };
    if (answer === 'hold') {
      return new Promise((_resolve, reject) => held.set(Number(rid), reject));
    }
    const body = answer.body ?? '';
    shell.answer(`http.fetch_read_body`, () => ({ chunk: null }));
    const chunks = body ? [bytesToBase64(new TextEncoder().encode(body))] : [];
    shell.answer('http.fetch_read_body', () => ({ chunk: chunks.shift() ?? null }));
    return {
      status: answer.status ?? 200,
      statusText: answer.status && answer.status !== 200 ? 'Not Found' : 'OK',
      url: request?.url ?? '',
      headers: answer.headers ?? [['content-type', 'application/json']],
      rid: 1000 + Number(rid),
    };
  });
  shell.answer('http.fetch_cancel', ({ rid }) => {
    held.get(Number(rid))?.(new Error('Request cancelled'));
    return null;
  });
  shell.answer('http.fetch_cancel_body', () => null);
}

function header(request: SentRequest | undefined, name: string): string[] {
  return (request?.headers ?? []).filter(([key]) => key === name).map(([, value]) => value);
}

function shellFactory(config: Partial<RestClientConfig> = {}) {
  const factory = new RestClientFactory({ serializeParams: serializeQuery, ...config });
  factory.setCustomConfig(shellRestConfig);
  return factory;
}

beforeEach(() => {
  shell = installFakeShell();
  sent = [];
});

afterEach(() => {
  shell.remove();
});

describe('requests through the shell', () => {
  it('sends Origin and Referer of the API for a POST, replacing the caller’s own', async () => {
    serve(() => ({ body: '{"ok":true}' }));
    const client = shellFactory().createInstance({
      baseURL: `${API}/u-api/ai-agents/v1`,
      headers: { origin: 'https://elsewhere.test', REFERER: 'https://elsewhere.test/page' },
    });
    const response = await client.post({ url: '/p/agents', body: { name: 'a' } });
    expect(response.data).toEqual({ ok: true });
    const [request] = sent;
    expect(request?.method).toBe('POST');
    expect(request?.url).toBe(`${API}/u-api/ai-agents/v1/p/agents`);
    expect(header(request, 'origin')).toEqual([API]);
    expect(header(request, 'referer')).toEqual([`${API}/`]);
    expect(header(request, 'content-type')).toEqual(['application/json']);
    expect(header(request, 'accept')).toEqual(['application/json, text/plain, */*']);
    expect(request?.body).toBe('{"name":"a"}');
  });

  it('sends no Origin with a GET', async () => {
    serve(() => ({ body: '[]' }));
    await shellFactory().createInstance({ baseURL: API }).get({ url: '/list' });
    expect(header(sent[0], 'origin')).toEqual([]);
    expect(sent[0]?.body).toBeNull();
  });

  it('sends the body of a DELETE', async () => {
    serve(() => ({ status: 200, body: '' }));
    const client = shellFactory().createInstance({ baseURL: API });
    await client.delete({ url: '/p/sessions/s1', body: { reason: 'done' } });
    expect([sent[0]?.method, sent[0]?.body]).toEqual(['DELETE', '{"reason":"done"}']);
    expect(header(sent[0], 'origin')).toEqual([API]);
  });

  it.each([
    ['empty text', '', null],
    ['JSON', '{"a":[1,2]}', { a: [1, 2] }],
    ['text that is not JSON', 'plain words', 'plain words'],
    ['a JSON string', '"5"', '5'],
  ])('decodes a 200 answer of %s', async (_name, body, expected) => {
    serve(() => ({ body, headers: [['content-type', 'text/plain']] }));
    const response = await shellFactory().createInstance({ baseURL: API }).get({ url: '/x' });
    expect(response.data).toEqual(expected);
    expect(response.headers).toEqual({ 'content-type': 'text/plain' });
  });

  it('decodes by the requested response type', async () => {
    serve(() => ({ body: '{"a":1}' }));
    const client = shellFactory().createInstance({ baseURL: API });
    expect((await client.get({ url: '/x', responseType: 'text' })).data).toBe('{"a":1}');
    const bytes = (await client.get({ url: '/x', responseType: 'arraybuffer' })).data;
    expect(new TextDecoder().decode(bytes as ArrayBuffer)).toBe('{"a":1}');
  });

  it('fails a status outside 2xx with the status as message and code, token masked', async () => {
    serve(() => ({ status: 404, body: '{"code":5,"message":"no such agent"}' }));
    const client = shellFactory({
      authorization: {
        getToken: async () => 'secret-token',
        refreshToken: async () => 'secret-token',
      },
    }).createInstance({ baseURL: API });
    const failure = await client
      .get({ url: '/p/agents/x', params: { a: 1 } })
      .catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(RestClientError);
    const error = failure as RestClientError;
    expect([error.name, error.message, error.code, error.status]).toEqual([
      'RestClientError',
      'Request failed with status 404',
      '404',
      404,
    ]);
    expect(error.response).toMatchObject({
      status: 404,
      data: { code: 5, message: 'no such agent' },
    });
    expect(error.request).toMatchObject({ method: 'GET', url: `${API}/p/agents/x?a=1` });
    expect(JSON.stringify(error)).not.toContain('secret-token');
    expect(error.request?.headers.authorization).toBe('Bearer ***');
    expect(header(sent[0], 'authorization')).toEqual(['Bearer secret-token']);
  });

  it('fails an aborted request with the shell’s cancellation message', async () => {
    serve(() => 'hold');
    const client = shellFactory().createInstance({ baseURL: API });
    const controller = new AbortController();
    const request = client.get({ url: '/slow', signal: controller.signal });
    await vi.waitFor(() => expect(shell.commands()).toContain('http.fetch_send'));
    controller.abort();
    await expect(request).rejects.toMatchObject({ message: 'Request cancelled', code: undefined });
  });

  it('aborts the requests it started itself and spares those with a caller signal', async () => {
    serve(() => 'hold');
    const client = shellFactory().createInstance({ baseURL: API });
    const own = client.get({ url: '/own' });
    const callers = new AbortController();
    let callersSettled = false;
    const withSignal = client.get({ url: '/caller', signal: callers.signal });
    void withSignal.catch(() => {}).finally(() => (callersSettled = true));
    await vi.waitFor(() =>
      expect(shell.commands().filter((c) => c === 'http.fetch_send')).toHaveLength(2),
    );
    client.abortAllRequests();
    await expect(own).rejects.toMatchObject({ message: 'Request cancelled' });
    expect(callersSettled).toBe(false);
    expect(shell.calls.filter((call) => call.cmd === 'http.fetch_cancel')).toHaveLength(1);
    callers.abort();
    await expect(withSignal).rejects.toThrow('Request cancelled');
  });

  it('hands the request to the standard transport when the bridge is gone', async () => {
    const server = await startServer();
    try {
      const client = shellFactory().createInstance({ baseURL: server.origin });
      shell.remove();
      const response = await client.get({ url: '/hello' });
      expect(response.data).toEqual({ path: '/hello', origin: null });
      expect(sent).toEqual([]);
    } finally {
      await server.close();
    }
  });
});

describe('preparing requests', () => {
  it('merges default, custom and instance headers, the namespace last, minus disabled ones', async () => {
    serve(() => ({ body: '{}' }));
    const factory = new RestClientFactory({
      headers: { 'x-a': 'default', 'x-b': 'default', 'x-c': 'default' },
    });
    factory.setCustomConfig({ ...shellRestConfig, headers: { 'x-b': 'custom', 'x-c': 'custom' } });
    const client = factory.createInstance({
      baseURL: API,
      headers: { 'x-c': 'instance' },
      namespace: 'ns',
    });
    expect(client.getInstanceConfig().headers).toEqual({
      'x-a': 'default',
      'x-b': 'custom',
      'x-c': 'instance',
      'front-initiator-namespace': 'ns',
    });
    await client.get({ url: '/x', disableHeaders: ['X-A'] });
    expect(header(sent[0], 'x-a')).toEqual([]);
    expect(header(sent[0], 'x-b')).toEqual(['custom']);
    expect(header(sent[0], 'front-initiator-namespace')).toEqual(['ns']);
  });

  it('asks getToken first, refreshToken later, and remembers the last non-empty token', async () => {
    serve(() => ({ body: '{}' }));
    const answers: (string | undefined)[] = [undefined, 'first', '', 'second'];
    const getToken = vi.fn(async () => answers.shift());
    const refreshToken = vi.fn(async () => answers.shift());
    const factory = shellFactory({ authorization: { getToken, refreshToken } });
    const one = factory.createInstance({ baseURL: API });
    const two = factory.createInstance({ baseURL: `${API}/other` });
    for (const client of [one, two, one, two]) {
      await client.get({ url: '/x' });
    }
    expect(sent.map((request) => header(request, 'authorization'))).toEqual([
      [],
      ['Bearer first'],
      ['Bearer first'],
      ['Bearer second'],
    ]);
    expect([getToken.mock.calls.length, refreshToken.mock.calls.length]).toEqual([1, 3]);
  });

  it('serialises lists as repeated keys and nested fields in brackets', async () => {
    serve(() => ({ body: '{}' }));
    const client = shellFactory({ params: { locale: 'ru', limit: 5 } }).createInstance({
      baseURL: API,
    });
    await client.get({
      url: '/p/agents',
      params: {
        limit: 12,
        statuses: ['A', 'B'],
        filter: { name: 'x y', tag: ['t1'] },
        empty: undefined,
      },
    });
    expect(sent[0]?.url).toBe(
      `${API}/p/agents?locale=ru&limit=12&statuses=A&statuses=B&filter[name]=x%20y&filter[tag]=t1`,
    );
  });

  it('passes failures to the handler, but not cancellations or skipped instances', async () => {
    serve((request) => (request.url.endsWith('/hold') ? 'hold' : { status: 500, body: '{}' }));
    const handled: string[] = [];
    const factory = shellFactory({
      onError: (error, handler) => {
        if (!isCancellation(error)) handler?.(error);
      },
    });
    factory.setErrorHandler((error) => handled.push(error.message));
    await factory
      .createInstance({ baseURL: API })
      .get({ url: '/a' })
      .catch(() => {});
    await factory
      .createInstance({ baseURL: API, skipErrorHandling: true })
      .get({ url: '/b' })
      .catch(() => {});
    expect(handled).toEqual(['Request failed with status 500']);
    expect(
      isCancellation(
        new RestClientError(Object.assign(new Error('canceled'), { code: 'ERR_CANCELED' })),
      ),
    ).toBe(true);
  });
});

describe('the standard transport outside the shell', () => {
  let server: Awaited<ReturnType<typeof startServer>>;

  beforeAll(async () => {
    server = await startServer();
  });

  afterAll(async () => {
    await server.close();
  });

  it('reports a failed status and a cancellation as axios does', async () => {
    shell.remove();
    const client = new RestClientFactory({}).createInstance({ baseURL: server.origin });
    const failure = (await client
      .get({ url: '/status/404' })
      .catch((e: unknown) => e)) as RestClientError;
    expect([failure.message, failure.code, failure.status]).toEqual([
      'Request failed with status code 404',
      'ERR_BAD_REQUEST',
      404,
    ]);
    const request = client.get({ url: '/hold' });
    await vi.waitFor(() => expect(server.held()).toBe(1));
    client.abortAllRequests();
    await expect(request).rejects.toMatchObject({ message: 'canceled', code: 'ERR_CANCELED' });
  });
});

describe('project context', () => {
  const homePage = (body: string, contentType = 'application/json') => {
    serve(() => ({ body, headers: [['content-type', contentType]] }));
    return fetchProjectContext(
      shellFactory().createInstance({ baseURL: `${API}/u-api/bff-console/v1` }),
    );
  };

  it.each([
    [
      'snake case',
      '{"last_project_id":" p1 ","last_customer_id":"c1","last_platform":"web","projects":[{"project_id":"p1"}]}',
    ],
    ['camel case', '{"lastProjectId":"p1","lastCustomerId":"c1","lastPlatform":"web"}'],
  ])('reads an answer in %s', async (_name, body) => {
    await expect(homePage(body)).resolves.toEqual({
      lastProjectId: 'p1',
      lastCustomerId: 'c1',
      lastPlatform: 'web',
    });
    expect(sent[0]?.url).toBe(`${API}/u-api/bff-console/v1/me/home-page`);
  });

  it('gives empty strings for missing or non-text fields', async () => {
    await expect(homePage('{"last_project_id":"p1","last_customer_id":7}')).resolves.toEqual({
      lastProjectId: 'p1',
      lastCustomerId: '',
      lastPlatform: '',
    });
  });

  it.each([
    ['a JSON list', '[{"last_project_id":"p1"}]', 'application/json'],
    ['an HTML page', '<!doctype html><html><body>Orlune</body></html>', 'text/html'],
    ['an empty answer', '', 'application/json'],
  ])('fails for %s with the same-origin explanation', async (_name, body, type) => {
    await expect(homePage(body, type)).rejects.toThrow(
      /^\[home-page\] Ожидался JSON-объект с lastProjectId/,
    );
  });

  it('fails for an object without a project identifier', async () => {
    await expect(homePage('{"last_customer_id":"c1","last_project_id":"  "}')).rejects.toThrow(
      HOME_PAGE_WITHOUT_PROJECT,
    );
  });

  it.each([[''], ['  '], ['undefined'], [' undefined '], [undefined], [null]])(
    'guards project-scoped paths against %j',
    (id) => {
      expect(() => requireProjectId('getUserAgents', id)).toThrow(
        /^getUserAgents: пустой projectId\. /,
      );
    },
  );

  it('builds a project-scoped path from a good identifier', () => {
    expect(projectPath('getAgent', ' p1 ', '/agents/a1')).toBe('/p1/agents/a1');
  });
});

async function startServer() {
  let held = 0;
  const server: Server = createServer((request, response) => {
    if (request.url === '/hold') {
      held += 1;
      return; // answered never; the client aborts
    }
    const status = /^\/status\/(\d+)$/.exec(request.url ?? '')?.[1];
    response.writeHead(status ? Number(status) : 200, { 'content-type': 'application/json' });
    response.end(JSON.stringify({ path: request.url, origin: request.headers.origin ?? null }));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    held: () => held,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

describe('same-origin mode', () => {
  it.each([
    ['http:', 'localhost', true],
    ['https:', '127.0.0.1', true],
    ['http:', '[::1]', true],
    ['http:', 'example.test', false],
    ['orlune-app:', 'localhost', false],
  ])('%s//%s in a browser: %s', (protocol, hostname, expected) => {
    shell.remove();
    vi.stubGlobal('window', { location: { protocol, hostname } });
    try {
      expect(isSameOriginMode()).toBe(expected);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('never holds inside the shell', () => {
    (window as unknown as { location: Partial<Location> }).location = {
      protocol: 'http:',
      hostname: 'localhost',
    };
    expect(isSameOriginMode()).toBe(false);
  });
});
