// The JSON-RPC binding's plain answers (the task read) and the opening of its streams against a
// scripted agent: the faults here are ones a real agent cannot be made to produce on demand.
import { describe, expect, it } from 'vitest';
import { MAX_EVENT_SIZE } from './bounded-body';
import { fetchAgentTask } from './index';
import { JsonRpcTransport } from './json-rpc';

const PUBLIC_URL = 'https://agents.example/agents/rpc';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;

function agentAnswering(answer: (id: number) => Response) {
  const bodies: { id: number; method: string; params: unknown }[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    if (String(input) === CARD_URL) {
      return Response.json({
        name: 'rpc',
        url: PUBLIC_URL,
        preferredTransport: 'JSONRPC',
        capabilities: {},
        skills: [],
      });
    }
    const body = JSON.parse(String(init?.body)) as { id: number; method: string; params: unknown };
    bodies.push(body);
    return answer(body.id);
  };
  return { fetchImpl, bodies };
}

/** `{"a":{"a":…}}` nested 100 000 deep: more than JSON.stringify can follow. */
const DEEP = '{"a":'.repeat(100_000) + '1' + '}'.repeat(100_000);

const readTask = (fetchImpl: typeof fetch) =>
  fetchAgentTask({
    publicUrl: PUBLIC_URL,
    getAccessToken: async () => 't',
    taskId: 'k1',
    fetch: fetchImpl,
  });

describe('a task read over JSON-RPC', () => {
  it('posts tasks/get with the task id and answers the result', async () => {
    const task = { kind: 'task', id: 'k1', status: { state: 'completed' } };
    const agent = agentAnswering((id) => Response.json({ jsonrpc: '2.0', id, result: task }));
    expect(await readTask(agent.fetchImpl)).toEqual(task);
    expect(agent.bodies).toEqual([
      { jsonrpc: '2.0', method: 'tasks/get', params: { id: 'k1' }, id: 1 },
    ]);
  });

  it.each<[string, (id: number) => Response, string]>([
    [
      'an HTTP error with a text body',
      () => new Response('down', { status: 503, statusText: 'Unavailable' }),
      'HTTP error for tasks/get! Status: 503 Unavailable. Response: down',
    ],
    [
      'an HTTP error with a JSON-RPC error',
      (id) =>
        Response.json(
          { jsonrpc: '2.0', id, error: { code: -32603, message: 'boom' } },
          { status: 500 },
        ),
      'JSON-RPC error: boom (Code: -32603) Data: {}',
    ],
    [
      'a standard A2A error code',
      (id) =>
        Response.json({ jsonrpc: '2.0', id, error: { code: -32001, message: 'Task not found' } }),
      'Task not found',
    ],
    [
      'an error with data',
      (id) =>
        Response.json({
          jsonrpc: '2.0',
          id,
          error: { code: -32000, message: 'no', data: { why: 1 } },
        }),
      'JSON-RPC error: no (Code: -32000) Data: {"why":1}',
    ],
    [
      'an answer to another request',
      () => Response.json({ jsonrpc: '2.0', id: 77, result: {} }),
      'JSON-RPC response ID mismatch for method tasks/get. Expected 1, got 77.',
    ],
    [
      'an error whose data and id are nested 100 000 deep',
      () =>
        new Response(
          `{"jsonrpc":"2.0","id":${DEEP},"error":{"code":-32000,"message":"no","data":${DEEP}}}`,
        ),
      `JSON-RPC response ID mismatch for method tasks/get. Expected 1, got ${'{"a":'.repeat(16)}"{…}"`,
    ],
    [
      'an answer that is not JSON',
      () => new Response('<html>'),
      'Invalid JSON answer for tasks/get',
    ],
    [
      'an answer over the size of one event',
      () => new Response(' '.repeat(MAX_EVENT_SIZE + 1)),
      'The answer of tasks/get is larger than 16 MiB, the most it may hold',
    ],
  ])('fails on %s', async (_name, answer, error) => {
    await expect(readTask(agentAnswering(answer).fetchImpl)).rejects.toThrow(error);
  });
});

describe('the JSON-RPC transport', () => {
  it('counts request ids per client from 1 and asks for the right answer type', async () => {
    const seen: { id: number; accept: string | null }[] = [];
    const transport = new JsonRpcTransport(PUBLIC_URL, async (_input, init) => {
      const { id } = JSON.parse(String(init?.body)) as { id: number };
      seen.push({ id, accept: new Headers(init?.headers).get('Accept') });
      return id === 1
        ? Response.json({ jsonrpc: '2.0', id, result: { kind: 'task', id: 'k' } })
        : new Response(
            `data: ${JSON.stringify({ jsonrpc: '2.0', id, result: { kind: 'task' } })}`,
            {
              headers: { 'Content-Type': 'text/event-stream' },
            },
          );
    });
    await transport.getTask({ id: 'k' });
    const events: unknown[] = [];
    for await (const event of transport.resubscribeTask({ id: 'k' })) events.push(event);
    expect(events).toEqual([{ kind: 'task' }]);
    expect(seen).toEqual([
      { id: 1, accept: 'application/json' },
      { id: 2, accept: 'text/event-stream' },
    ]);
  });

  it.each<[string, Response, string]>([
    [
      'an HTTP error with a JSON-RPC error',
      Response.json(
        { jsonrpc: '2.0', id: 1, error: { code: -32004, message: 'nope' } },
        { status: 400, statusText: 'Bad' },
      ),
      'HTTP error establishing stream for tasks/resubscribe: 400 Bad. RPC Error: nope (Code: -32004)',
    ],
    [
      'an HTTP error without a body',
      new Response(null, { status: 502, statusText: 'Gateway' }),
      'HTTP error establishing stream for tasks/resubscribe: 502 Gateway. Response: (empty)',
    ],
    [
      'an error event whose data is nested 100 000 deep',
      new Response(
        `data: {"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"no","data":${DEEP}}}\n\n`,
        { headers: { 'Content-Type': 'text/event-stream' } },
      ),
      `SSE event contained an error: no (Code: -32000) Data: ${'{"a":'.repeat(16)}"{…}"`,
    ],
    [
      'an event without a result',
      new Response(`data: ${JSON.stringify({ jsonrpc: '2.0', id: 1 })}\n\n`, {
        headers: { 'Content-Type': 'text/event-stream' },
      }),
      "SSE event JSON-RPC response is missing 'result' field.",
    ],
  ])('a stream fails on %s', async (_name, response, error) => {
    const transport = new JsonRpcTransport(PUBLIC_URL, async () => response);
    const read = async () => {
      for await (const event of transport.resubscribeTask({ id: 'k' })) void event;
    };
    await expect(read()).rejects.toThrow(error);
  });
});
