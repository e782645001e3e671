// Which requests the development server hands on to the console API.
import { describe, expect, it } from 'vitest';
import { isRelayed } from './dev-relay';

describe('the development server relay', () => {
  it.each([
    ['GET', '/u-api/bff-console/v1/me/home-page', 'application/json', true],
    ['GET', '/agents/a1/.well-known/agent.json', '*/*', true],
    ['POST', '/agents/a1', 'text/event-stream', true],
    ['GET', '/agents/a1/v1/tasks/t1', 'application/json', true],
    ['GET', '/', 'text/html', false],
    ['GET', '/chat?agentId=a1', 'text/html,application/xhtml+xml', false],
    ['GET', '/assets/index.js', '*/*', false],
  ])('%s %s (%s) relayed: %s', (method, url, accept, relayed) => {
    expect(isRelayed({ method, url, headers: { accept } })).toBe(relayed);
  });
});
