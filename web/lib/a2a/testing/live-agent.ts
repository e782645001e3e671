// A scripted agent whose reply streams stay open until they are cut, for tests of replies that end
// early: events are pushed by the test, a cut connection is seen, and cancels are answered (or
// refused) in the form of the binding its card names.
export const PUBLIC_URL = 'https://agents.example/agents/a1';
export const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;
const ENDPOINT = `${PUBLIC_URL}/`;

export interface Binding {
  name: string;
  preferredTransport: string;
  /** The data of one event that names the task. */
  taskEvent: (requestId: number) => object;
  textEvent: (requestId: number, text: string) => object;
  isCancel: (url: string, body: Record<string, unknown> | undefined) => boolean;
  canceled: (requestId: number) => object;
  refused: (requestId: number) => { status: number; body: object };
}

const rpc = (id: number, result: object) => ({ jsonrpc: '2.0', id, result });

export const BINDINGS: Binding[] = [
  {
    name: 'JSON-RPC',
    preferredTransport: 'JSONRPC',
    taskEvent: (id) =>
      rpc(id, { kind: 'task', id: 'task-1', contextId: 'c', status: { state: 'working' } }),
    textEvent: (id, text) =>
      rpc(id, {
        kind: 'artifact-update',
        taskId: 'task-1',
        contextId: 'c',
        artifact: { artifactId: 'a', parts: [{ kind: 'text', text }] },
      }),
    isCancel: (url, body) => url === ENDPOINT && body?.method === 'tasks/cancel',
    canceled: (id) =>
      rpc(id, { kind: 'task', id: 'task-1', contextId: 'c', status: { state: 'canceled' } }),
    refused: (id) => ({
      status: 200,
      body: { jsonrpc: '2.0', id, error: { code: -32002, message: 'Task cannot be canceled' } },
    }),
  },
  {
    name: 'HTTP+JSON',
    preferredTransport: 'HTTP+JSON',
    taskEvent: () => ({
      task: { id: 'task-1', contextId: 'c', status: { state: 'TASK_STATE_WORKING' } },
    }),
    textEvent: (_id, text) => ({
      artifactUpdate: {
        taskId: 'task-1',
        contextId: 'c',
        artifact: { artifactId: 'a', parts: [{ text }] },
      },
    }),
    isCancel: (url) => url === `${PUBLIC_URL}/v1/tasks/task-1:cancel`,
    canceled: () => ({ id: 'task-1', contextId: 'c', status: { state: 'TASK_STATE_CANCELLED' } }),
    refused: () => ({
      status: 400,
      body: { code: -32002, message: 'Task cannot be canceled' },
    }),
  },
];

/** One stream the agent holds open: events are pushed by the test, a cut connection is seen. */
export interface OpenStream {
  requestId: number;
  url: string;
  push: (data: object) => void;
  cut: boolean;
}

export function liveAgent(binding: Binding, { refuseCancel = false } = {}) {
  const streams: OpenStream[] = [];
  const cancels: { url: string; body: Record<string, unknown> | undefined; auth: string | null }[] =
    [];
  const arrived: { resolve: (stream: OpenStream) => void }[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    const url = String(input);
    const body = init?.body
      ? (JSON.parse(String(init.body)) as Record<string, unknown>)
      : undefined;
    const requestId = typeof body?.id === 'number' ? body.id : 0;
    if (url === CARD_URL) {
      return Response.json({
        name: 'live',
        url: ENDPOINT,
        preferredTransport: binding.preferredTransport,
        capabilities: { streaming: true },
        skills: [],
      });
    }
    if (binding.isCancel(url, body)) {
      cancels.push({ url, body, auth: new Headers(init?.headers).get('Authorization') });
      if (refuseCancel) {
        const refusal = binding.refused(requestId);
        return Response.json(refusal.body, { status: refusal.status });
      }
      return Response.json(binding.canceled(requestId));
    }
    const encoder = new TextEncoder();
    let controller!: ReadableStreamDefaultController<Uint8Array>;
    const open: OpenStream = {
      requestId,
      url,
      cut: false,
      push: (data) => controller.enqueue(encoder.encode(`data: ${JSON.stringify(data)}\n\n`)),
    };
    const stream = new ReadableStream<Uint8Array>({ start: (c) => (controller = c) });
    init?.signal?.addEventListener('abort', () => {
      open.cut = true;
      controller.error(new DOMException('The user aborted a request.', 'AbortError'));
    });
    streams.push(open);
    arrived.shift()?.resolve(open);
    return new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } });
  };
  /** The next stream to open (or the one already open). */
  const nextStream = (): Promise<OpenStream> =>
    streams.length > 0 && !streams.at(-1)?.cut
      ? Promise.resolve(streams.at(-1) as OpenStream)
      : new Promise((resolve) => arrived.push({ resolve }));
  return { streams, cancels, fetchImpl, nextStream };
}

export type LiveAgent = ReturnType<typeof liveAgent>;
