// Where a chat's requests may go: only to the origin of the agent's public address, whatever the
// agent's card names. Every operation of the client (send, reconnect, task read) against a card
// that points elsewhere, and the authorising fetch on its own.
import type { UIMessageChunk } from 'ai';
import { describe, expect, it } from 'vitest';
import type { AgentCard } from '@a2a-js/sdk';
import { createAuthorisingFetch } from './authorising-fetch';
import { clientFactory } from './client';
import { createAgentChatTransport, fetchAgentTask } from './index';
import { collect } from './testing/collect';

const PUBLIC_URL = 'https://agents.example/agents/a1';
const AGENT = 'https://agents.example';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;

const task = { kind: 'task', id: 'task-1', contextId: 'ctx-1', status: { state: 'completed' } };
const frame = (id: number) =>
  `data: ${JSON.stringify({ jsonrpc: '2.0', id, result: { ...task, status: { state: 'working' } } })}\n\n` +
  `data: ${JSON.stringify({
    jsonrpc: '2.0',
    id,
    result: {
      kind: 'status-update',
      taskId: 'task-1',
      status: { state: 'completed' },
      final: true,
    },
  })}\n\n`;

/** An agent whose card has these endpoint fields; it answers every request, wherever it goes. */
function agentWithCard(endpoints: object) {
  const requests: { url: string; authorization: string | null }[] = [];
  const fetchImpl: typeof fetch = async (input, init) => {
    const url = String(input);
    requests.push({ url, authorization: new Headers(init?.headers).get('Authorization') });
    if (url === CARD_URL) {
      return Response.json({
        name: 'agent',
        preferredTransport: 'JSONRPC',
        capabilities: { streaming: true },
        skills: [],
        ...endpoints,
      });
    }
    const body = JSON.parse(String(init?.body)) as { id: number; method: string };
    if (body.method === 'tasks/get')
      return Response.json({ jsonrpc: '2.0', id: body.id, result: task });
    return new Response(frame(body.id), { headers: { 'Content-Type': 'text/event-stream' } });
  };
  return { requests, fetchImpl };
}

/** The error of each operation (undefined when it went through) and every request made. */
async function everyOperation(endpoints: object) {
  const agent = agentWithCard(endpoints);
  const transport = createAgentChatTransport({
    publicUrl: PUBLIC_URL,
    getAccessToken: async () => 'user-token',
    readAttachmentForA2a: async () => undefined,
    getResumeA2aTaskId: () => 'task-1',
    fetch: agent.fetchImpl,
  });
  const errorOf = (chunks: UIMessageChunk[]) =>
    chunks.flatMap((chunk) => (chunk.type === 'error' ? [chunk.errorText] : []))[0];
  const sent = await collect(
    await transport.sendMessages({
      trigger: 'submit-message',
      chatId: 'chat-1',
      messageId: undefined,
      messages: [{ id: 'm1', role: 'user', parts: [{ type: 'text', text: 'secret question' }] }],
      abortSignal: undefined,
    }),
  );
  const resumed = await collect(await transport.reconnectToStream({ chatId: 'chat-1' }));
  const read = await fetchAgentTask({
    publicUrl: PUBLIC_URL,
    getAccessToken: async () => 'user-token',
    taskId: 'task-1',
    fetch: agent.fetchImpl,
  }).then(
    () => undefined,
    (error: unknown) => (error instanceof Error ? error.message : String(error)),
  );
  return { errors: [errorOf(sent), errorOf(resumed), read], requests: agent.requests };
}

describe('a card that points off the agent origin', () => {
  it.each<[string, object, string]>([
    ['url on another host', { url: 'https://evil.example/rpc' }, 'https://evil.example'],
    [
      'an additional interface on another host',
      {
        url: PUBLIC_URL,
        preferredTransport: 'GRPC',
        additionalInterfaces: [{ transport: 'JSONRPC', url: 'https://evil.example/rpc' }],
      },
      'https://evil.example',
    ],
    ['another scheme', { url: 'http://agents.example/agents/a1' }, 'http://agents.example'],
    [
      'another port',
      { url: 'https://agents.example:8443/agents/a1' },
      'https://agents.example:8443',
    ],
    ['a sub-domain', { url: 'https://x.agents.example/agents/a1' }, 'https://x.agents.example'],
    [
      'user information before another host',
      { url: 'https://agents.example@evil.example/rpc' },
      'https://evil.example',
    ],
  ])('%s is refused before anything is sent', async (_name, endpoints, foreign) => {
    const { errors, requests } = await everyOperation(endpoints);
    const refusal = `The agent's card points to ${foreign}, not to the agent's own address ${AGENT}; nothing was sent there.`;
    expect(errors).toEqual([refusal, refusal, refusal]);
    expect(new Set(requests.map((request) => request.url))).toEqual(new Set([CARD_URL]));
  });

  it.each<[string, object]>([
    ['a relative address', { url: '/rpc' }],
    ['an address that is no string', { url: 42 }],
  ])('%s is refused as no address of the agent', async (_name, endpoints) => {
    const { errors, requests } = await everyOperation(endpoints);
    for (const error of errors)
      expect(error).toMatch(/not an address on the agent's own https:\/\/agents\.example/);
    expect(new Set(requests.map((request) => request.url))).toEqual(new Set([CARD_URL]));
  });
});

describe('a card on the agent origin', () => {
  it.each<[string, object, string]>([
    [
      'an internal host, replaced by the public address',
      { url: 'https://a2a.internal.example/agents/a1' },
      PUBLIC_URL,
    ],
    ['the same origin', { url: 'https://agents.example/rpc/a1' }, 'https://agents.example/rpc/a1'],
    [
      'the default port written out',
      { url: 'https://agents.example:443/rpc' },
      'https://agents.example:443/rpc',
    ],
    [
      'an additional interface on the same origin',
      {
        url: 'https://evil.example/grpc',
        preferredTransport: 'GRPC',
        additionalInterfaces: [{ transport: 'JSONRPC', url: PUBLIC_URL }],
      },
      PUBLIC_URL,
    ],
  ])('%s is used', async (_name, endpoints, endpoint) => {
    const { errors, requests } = await everyOperation(endpoints);
    expect(errors).toEqual([undefined, undefined, undefined]);
    expect(
      requests.filter((request) => request.url !== CARD_URL).map((request) => request.url),
    ).toEqual([endpoint, endpoint, endpoint]);
    expect(requests.every((request) => request.authorization === 'Bearer user-token')).toBe(true);
  });
});

describe('the authorising fetch', () => {
  it('refuses an address off the agent origin without asking for the token', async () => {
    let tokenAsked = false;
    const sent: string[] = [];
    const authorised = createAuthorisingFetch(
      async () => {
        tokenAsked = true;
        return 'user-token';
      },
      PUBLIC_URL,
      async (input) => {
        sent.push(String(input));
        return new Response('');
      },
    );
    for (const address of [
      'https://evil.example/x',
      new URL('http://agents.example/x'),
      new Request('https://agents.example:1/x'),
    ]) {
      await expect(authorised(address)).rejects.toThrow(
        /not to the agent's own address https:\/\/agents\.example/,
      );
    }
    expect(tokenAsked).toBe(false);
    expect(sent).toEqual([]);
    await authorised(`${AGENT}/any/path`);
    expect(sent).toEqual([`${AGENT}/any/path`]);
  });
});

describe('the client factory', () => {
  it('builds no client for an endpoint off the agent origin, even over a plain fetch', async () => {
    const sent: string[] = [];
    const plain: typeof fetch = async (input) => {
      sent.push(String(input));
      return new Response('');
    };
    const card = {
      name: 'agent',
      url: 'https://evil.example/rpc',
      preferredTransport: 'JSONRPC',
      capabilities: {},
      skills: [],
    } as unknown as AgentCard;
    await expect(clientFactory(plain, PUBLIC_URL).createFromAgentCard(card)).rejects.toThrow(
      `The agent's card points to https://evil.example, not to the agent's own address ${AGENT}`,
    );
    expect(sent).toEqual([]);
  });
});
