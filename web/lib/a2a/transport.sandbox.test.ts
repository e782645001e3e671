// The transport against the sandbox's real A2A agents, over the JSON-RPC binding and, with the
// agents' cards preferring it, over HTTP+JSON.
import type { UIMessage, UIMessageChunk } from 'ai';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startSandbox, type Sandbox } from '../auth/testing/sandbox';
import { signInToSandbox } from '../auth/testing/sandbox-sign-in';
import {
  createAgentChatTransport,
  fetchAgentTask,
  taskToChatMessages,
  type AgentChatTransportOptions,
} from './index';
import { collect } from './testing/collect';

interface Platform {
  sandbox: Sandbox;
  token: string;
  project: string;
}

async function api(platform: Platform, method: string, path: string, body?: object) {
  const response = await platform.sandbox.fetch(`${platform.sandbox.origin}${path}`, {
    method,
    headers: {
      authorization: `Bearer ${platform.token}`,
      accept: 'application/json',
      ...(method === 'GET' ? {} : { origin: platform.sandbox.origin }),
      ...(body ? { 'content-type': 'application/json' } : {}),
    },
    ...(body ? { body: JSON.stringify(body) } : {}),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return text ? (JSON.parse(text) as Record<string, unknown>) : {};
}

async function start(scenarios: string): Promise<Platform> {
  const sandbox = await startSandbox({
    SANDBOX_LAUNCH_MS: '50',
    SANDBOX_SLOW_MS: '3000',
    ...(scenarios ? { SANDBOX_SCENARIOS: scenarios } : {}),
  });
  // The identity library uses the global fetch, which must trust this sandbox's CA.
  vi.stubGlobal('fetch', sandbox.fetch);
  const token = await signInToSandbox(sandbox);
  const platform = { sandbox, token, project: '' };
  const home = await api(platform, 'GET', '/u-api/bff-console/v1/me/home-page');
  platform.project = String(home.last_project_id);
  return platform;
}

/** Launches an agent of the catalogue and waits until it runs; answers its public URL. */
async function launch(platform: Platform, marketplaceAgentId: string): Promise<string> {
  const created = await api(platform, 'POST', `/u-api/ai-agents/v1/${platform.project}/agents`, {
    name: marketplaceAgentId.replace(/^mkt-/, ''),
    options: { env: { rawEnvs: { MAX_TOKENS: '2048', CLUSTER_NAME: 'sandbox' }, secretEnvs: {} } },
    imageSource: { marketplaceAgentId },
  });
  for (;;) {
    const { agent } = (await api(
      platform,
      'GET',
      `/u-api/ai-agents/v1/${platform.project}/agents/${String(created.agentId)}`,
    )) as { agent: { status: string; publicUrl: string } };
    if (agent.status === 'AGENT_STATUS_RUNNING') return agent.publicUrl;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

let counter = 0;
const userMessage = (text: string): UIMessage => ({
  id: `u${++counter}`,
  role: 'user',
  parts: [{ type: 'text', text }],
});

const replyText = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'text-delta' ? [chunk.delta] : [])).join('');
const reasoning = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'reasoning-delta' ? [chunk.delta] : [])).join('');
const errors = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'error' ? [chunk.errorText] : []));
const finish = (chunks: UIMessageChunk[]) => chunks.find((chunk) => chunk.type === 'finish');

describe.each([
  // Over JSON-RPC the cards name an internal host that the client replaces by the public address;
  // over HTTP+JSON the public card does not stream and the extended card behind the token does.
  ['JSON-RPC', 'card-internal-host,reply-unterminated'],
  ['HTTP+JSON', 'card-http-json,card-extended,reply-unterminated'],
])('against the sandbox agents over %s', (binding, scenarios) => {
  let platform: Platform;

  beforeAll(async () => {
    platform = await start(scenarios);
  }, 60_000);
  afterAll(async () => {
    vi.unstubAllGlobals();
    await platform?.sandbox.stop();
  });

  function chat(
    publicUrl: string,
    chatId: string,
    resume?: string,
    readAttachmentForA2a: AgentChatTransportOptions['readAttachmentForA2a'] = async () => undefined,
  ) {
    const found: string[] = [];
    const transport = createAgentChatTransport({
      publicUrl,
      getAccessToken: async () => platform.token,
      readAttachmentForA2a,
      initialA2aContextId: chatId,
      onA2aTaskIdDiscovered: ({ taskId }) => found.push(taskId),
      getResumeA2aTaskId: () => resume,
      fetch: platform.sandbox.fetch,
    });
    const send = (
      messages: UIMessage[],
      onChunk?: (chunk: UIMessageChunk) => void,
      signal?: AbortSignal,
    ) =>
      transport
        .sendMessages({
          trigger: 'submit-message',
          chatId,
          messageId: undefined,
          messages,
          abortSignal: signal,
        })
        .then((stream) => collect(stream, onChunk));
    return { transport, found, send };
  }

  it('streams a reply with thinking and an answer, and reads the task back', async () => {
    const publicUrl = await launch(platform, 'mkt-orlune-assistant');
    const { send, found } = chat(publicUrl, `streamed-${binding}`);
    const first = userMessage('Show me an example');
    const chunks = await send([first]);
    expect(errors(chunks)).toEqual([]);
    expect(chunks.slice(0, 2).map((chunk) => chunk.type)).toEqual(['start', 'start-step']);
    expect(reasoning(chunks)).not.toBe('');
    const answer = replyText(chunks);
    expect(answer).toMatch(/```python/);
    // The whole answer comes again in every artifact update; it is shown once.
    expect(answer.match(/```python/g)).toHaveLength(1);
    // The final status repeats the answer in a part marked as no thought: it is not reasoning.
    expect(reasoning(chunks)).not.toMatch(/```python/);
    expect(finish(chunks)).toMatchObject({
      finishReason: 'stop',
      messageMetadata: { a2a: { contextId: `streamed-${binding}` } },
    });
    expect(found).toHaveLength(1);

    const task = await fetchAgentTask({
      publicUrl,
      getAccessToken: async () => platform.token,
      taskId: found[0] ?? '',
      fetch: platform.sandbox.fetch,
    });
    const [asked, answered] = taskToChatMessages(task);
    expect(asked?.parts).toEqual([{ type: 'text', text: 'Show me an example', state: 'done' }]);
    expect(answered?.role).toBe('assistant');
  }, 30_000);

  it('sends attachments with their names, types and bytes', async () => {
    const read: string[] = [];
    const { send } = chat(
      await launch(platform, 'mkt-orlune-assistant'),
      `attachments-${binding}`,
      undefined,
      async (localPath, fileName) => {
        read.push(`${localPath} ${fileName}`);
        return { base64: btoa('hello, agent'), mimeType: 'text/plain' };
      },
    );
    const message: UIMessage = {
      ...userMessage('Look at this'),
      metadata: {
        orlune: {
          attachments: [{ localPath: '/home/u/notes.txt', name: 'notes.txt', kind: 'file' }],
        },
      },
    };
    const chunks = await send([message]);
    expect(errors(chunks)).toEqual([]);
    expect(read).toEqual(['/home/u/notes.txt notes.txt']);
    expect(replyText(chunks)).toContain('| notes.txt | text/plain | 12 bytes |');
  }, 30_000);

  it('answers through message/send when the agent does not stream', async () => {
    const { send } = chat(
      await launch(platform, 'mkt-business-report-writer'),
      `blocking-${binding}`,
    );
    const chunks = await send([userMessage('Quarterly numbers')]);
    expect(replyText(chunks)).toMatch(/\| Quarter \| Revenue \| Change \|/);
    expect(finish(chunks)).toMatchObject({ finishReason: 'stop' });
  }, 30_000);

  it('ends a failing agent’s reply with its status text', async () => {
    const { send } = chat(await launch(platform, 'mkt-integrations-broker'), `failing-${binding}`);
    const chunks = await send([userMessage('Sync my contacts')]);
    expect(errors(chunks)[0]).toMatch(/connection refused/);
    expect(finish(chunks)).toEqual({ type: 'finish', finishReason: 'error' });
  }, 30_000);

  it('continues the task after a tool approval request', async () => {
    const { send, found } = chat(
      await launch(platform, 'mkt-infrastructure-operator'),
      `approval-${binding}`,
    );
    const ask = userMessage('Restart billing');
    const asked = await send([ask]);
    expect(asked).toContainEqual(
      expect.objectContaining({
        type: 'message-metadata',
        messageMetadata: {
          a2a: expect.objectContaining({ toolApprovalOptions: expect.any(Array) }),
        },
      }),
    );
    expect(replyText(asked)).not.toBe('');
    const answer: UIMessage = {
      id: 'a1',
      role: 'assistant',
      parts: [{ type: 'text', text: replyText(asked) }],
    };
    const continued = await send([ask, answer, userMessage('yes')]);
    expect(errors(continued)).toEqual([]);
    expect(finish(continued)).toMatchObject({ finishReason: 'stop' });
    // Both replies belong to the same task.
    expect(new Set(found).size).toBe(1);
  }, 30_000);

  it('reads the last event of a stream that ends without a line break', async () => {
    const { send } = chat(
      `${platform.sandbox.origin}/agents/reply-unterminated`,
      `unterminated-${binding}`,
    );
    const chunks = await send([userMessage('Hello')]);
    expect(replyText(chunks)).toBe('The last event of this stream has no line break after it.');
    expect(reasoning(chunks)).toMatch(/Answer checked\.$/);
    expect(finish(chunks)).toMatchObject({ finishReason: 'stop' });
  }, 30_000);

  it('resumes a slow task that a left chat let go of', async () => {
    const publicUrl = await launch(platform, 'mkt-deep-research');
    const first = chat(publicUrl, `slow-${binding}`);
    const left = await first.send([userMessage('Research the sandbox')], (chunk) => {
      if (chunk.type === 'reasoning-delta') first.transport.detach();
    });
    expect(left.at(-1)).toEqual({ type: 'abort', reason: 'aborted' });
    const taskId = first.found[0];
    expect(taskId).toBeTruthy();

    const resumed = chat(publicUrl, `slow-${binding}`, taskId);
    const chunks = await collect(
      await resumed.transport.reconnectToStream({ chatId: `slow-${binding}` }),
    );
    expect(errors(chunks)).toEqual([]);
    expect(replyText(chunks)).not.toBe('');
    expect(finish(chunks)).toMatchObject({ finishReason: 'stop' });
    expect(resumed.found).toEqual([taskId]);
  }, 30_000);

  it('cancels the task of a stopped send at the agent', async () => {
    const publicUrl = await launch(platform, 'mkt-deep-research');
    const cancels: { chatId: string; taskId: string; error?: string | undefined }[] = [];
    const found: string[] = [];
    const transport = createAgentChatTransport({
      publicUrl,
      getAccessToken: async () => platform.token,
      readAttachmentForA2a: async () => undefined,
      onA2aTaskIdDiscovered: ({ taskId }) => found.push(taskId),
      onA2aTaskCancel: (outcome) => cancels.push(outcome),
      fetch: platform.sandbox.fetch,
    });
    const controller = new AbortController();
    const stopped = await collect(
      await transport.sendMessages({
        trigger: 'submit-message',
        chatId: `stopped-${binding}`,
        messageId: undefined,
        messages: [userMessage('Research the sandbox')],
        abortSignal: controller.signal,
      }),
      (chunk) => {
        if (chunk.type === 'reasoning-delta') controller.abort();
      },
    );
    expect(stopped.at(-1)).toEqual({ type: 'abort', reason: 'aborted' });
    const [taskId] = found;
    if (taskId === undefined) throw new Error('no task reported');
    await vi.waitFor(() => expect(cancels).toEqual([{ chatId: `stopped-${binding}`, taskId }]), {
      timeout: 10_000,
    });
    const task = await fetchAgentTask({
      publicUrl,
      getAccessToken: async () => platform.token,
      taskId,
      fetch: platform.sandbox.fetch,
    });
    expect(task.status.state).toBe('canceled');
  }, 30_000);
});
