import type { AgentCard } from '@a2a-js/sdk';
import { describe, expect, it } from 'vitest';
import { agentCardUrl, developmentPublicUrl, rewriteAgentCardEndpoints } from './card';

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
