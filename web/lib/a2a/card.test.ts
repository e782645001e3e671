import type { AgentCard } from '@a2a-js/sdk';
import { describe, expect, it } from 'vitest';
import { MAX_CARD_SIZE } from './bounded-body';
import {
  agentCardUrl,
  developmentPublicUrl,
  readAgentCard,
  rewriteAgentCardEndpoints,
} from './card';

describe('the agent card URL', () => {
  it.each([
    ['https://a.example/agents/x', 'https://a.example/agents/x/.well-known/agent.json'],
    ['  https://a.example/agents/x/ ', 'https://a.example/agents/x/.well-known/agent.json'],
    [
      'https://a.example/agents/x?tenant=t',
      'https://a.example/agents/x/.well-known/agent.json?tenant=t',
    ],
    [
      'https://a.example/agents/x/?tenant=t',
      'https://a.example/agents/x//.well-known/agent.json?tenant=t',
    ],
    [
      'https://a.example/agents/x?tenant=t/',
      'https://a.example/agents/x/.well-known/agent.json?tenant=t',
    ],
    ['http://127.0.0.1:9/a', 'http://127.0.0.1:9/a/.well-known/agent.json'],
  ])('of %j is %j', (publicUrl, cardUrl) => {
    expect(agentCardUrl(publicUrl)).toBe(cardUrl);
  });
});

describe('the development-origin rule', () => {
  const api = 'https://console.example';
  const dev = { protocol: 'http:', hostname: 'localhost' };
  it.each([
    ['https://console.example/agents/a?x=1#f', dev, '/agents/a?x=1#f'],
    ['https://console.example', dev, '/'],
    ['https://console.example/agents/a', { protocol: 'https:', hostname: '[::1]' }, '/agents/a'],
    ['https://127.0.0.1:8443/agents/a', dev, 'https://127.0.0.1:8443/agents/a'],
    ['https://other.example/agents/a', dev, 'https://other.example/agents/a'],
    [
      'https://console.example/agents/a',
      { protocol: 'orlune-app:', hostname: 'localhost' },
      'https://console.example/agents/a',
    ],
    [
      'https://console.example/agents/a',
      { protocol: 'https:', hostname: 'app.example' },
      'https://console.example/agents/a',
    ],
    ['/agents/a', dev, '/agents/a'],
  ])('turns %j on %j into %j', (publicUrl, page, expected) => {
    expect(developmentPublicUrl(publicUrl, api, page)).toBe(expected);
  });
});

describe('endpoint rewriting', () => {
  const card = (url: string, others: string[]): AgentCard =>
    ({
      name: 'agent',
      url,
      preferredTransport: 'JSONRPC',
      additionalInterfaces: others.map((entry, index) => ({
        transport: index ? 'HTTP+JSON' : 'JSONRPC',
        url: entry,
      })),
      capabilities: { streaming: true },
      skills: [{ id: 'kept' }],
    }) as unknown as AgentCard;

  it.each([
    ['https://a2a.internal.example/agents/x', 'https://p.example/agents/x'],
    ['https://billing-agent.public.example/', 'https://p.example/agents/x'],
    ['https://agents.example/agents/x', 'https://agents.example/agents/x'],
    ['not a url', 'not a url'],
  ])('replaces %j by the public address only when internal', (url, expected) => {
    const rewritten = rewriteAgentCardEndpoints(
      card(url, [url, 'https://else.example/v']),
      ' https://p.example/agents/x/ ',
    );
    expect(rewritten.url).toBe(expected);
    expect(rewritten.additionalInterfaces?.map((entry) => entry.url)).toEqual([
      expected,
      'https://else.example/v',
    ]);
    expect(rewritten.skills).toEqual([{ id: 'kept' }]);
  });

  it('leaves the card alone for a blank public URL', () => {
    const original = card('https://a2a.internal.example/x', []);
    expect(rewriteAgentCardEndpoints(original, '  ')).toBe(original);
  });
});

describe('reading a card', () => {
  const CARD_URL = 'https://agents.example/a/.well-known/agent.json';
  /** A body that never ends; counts what was asked of it. */
  function endlessCard() {
    const piece = new TextEncoder().encode(`{"name":"${'n'.repeat(64 * 1024)}`);
    const seen = { pulls: 0, cancelled: false };
    const body = new ReadableStream<Uint8Array>({
      pull(controller) {
        seen.pulls++;
        controller.enqueue(piece);
      },
      cancel() {
        seen.cancelled = true;
      },
    });
    return { fetchImpl: (async () => new Response(body)) as typeof fetch, seen };
  }

  it('reads a card of a sound size', async () => {
    const card = { name: 'agent', description: 'd'.repeat(MAX_CARD_SIZE - 100) };
    const fetchImpl = (async () => Response.json(card)) as typeof fetch;
    expect(await readAgentCard(CARD_URL, fetchImpl)).toEqual(card);
  });

  it.each([
    ['[]', 'is not a JSON object'],
    ['null', 'is not a JSON object'],
    ['"card"', 'is not a JSON object'],
    ['{"preferredTransport":["JSONRPC"]}', 'is not valid: preferredTransport must be text'],
    [
      '{"additionalInterfaces":{"transport":"JSONRPC"}}',
      'is not valid: additionalInterfaces must be a list',
    ],
    ['{"additionalInterfaces":[null]}', 'is not valid: additionalInterfaces[0] must be an object'],
    [
      '{"additionalInterfaces":[{"url":"https://agents.example/a"}]}',
      'is not valid: additionalInterfaces[0].transport must be text',
    ],
  ])('refuses the card %s: it %s', async (body, problem) => {
    const fetchImpl = (async () => new Response(body)) as typeof fetch;
    await expect(readAgentCard(CARD_URL, fetchImpl)).rejects.toThrow(
      `The Agent Card from ${CARD_URL} ${problem}`,
    );
  });

  it('keeps every member it does not check as the agent wrote it', async () => {
    const card = {
      url: 42,
      additionalInterfaces: [{ transport: 'HTTP+JSON', url: 'https://agents.example/a', note: 1 }],
      capabilities: { streaming: 'yes' },
      skills: [{ id: 's' }],
    };
    const fetchImpl = (async () => Response.json(card)) as typeof fetch;
    expect(await readAgentCard(CARD_URL, fetchImpl)).toEqual(card);
  });

  it('refuses a card past its size, stops reading it and closes the body', async () => {
    const { fetchImpl, seen } = endlessCard();
    await expect(readAgentCard(CARD_URL, fetchImpl)).rejects.toThrow(
      `The Agent Card from ${CARD_URL} is larger than 1 MiB, the most it may hold; it was not read further.`,
    );
    expect(seen.cancelled).toBe(true);
    expect(seen.pulls).toBeLessThanOrEqual(MAX_CARD_SIZE / (64 * 1024) + 3);
  });
});
