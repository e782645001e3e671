import { QueryClient } from '@tanstack/react-query';
import { describe, expect, it } from 'vitest';
import type { AgentsService } from './agents-service';
import {
  agentKeys,
  createAgentMutations,
  createAgentQueries,
  flattenPages,
  nextPageOffset,
  paramsKey,
} from './queries';
import type { AgentsPage } from './records';

describe('query keys', () => {
  it.each([
    [{ limit: 12, offset: 0, search: '' }, 'PARAMS={"limit":12,"offset":0,"search":""}'],
    [{ limit: 12, offset: 0, search: 'data' }, 'PARAMS={"limit":12,"offset":0,"search":"data"}'],
    [{ limit: 5, offset: 0 }, 'PARAMS={"limit":5,"offset":0}'],
    // The members keep their order whatever order the caller wrote them in.
    [{ search: 'x', offset: 0, limit: 12 }, 'PARAMS={"limit":12,"offset":0,"search":"x"}'],
  ])('lists are keyed by %j as %s', (params, expected) => {
    expect(paramsKey(params)).toBe(expected);
    expect(agentKeys.userAgents(params)).toEqual(['GET_USER_AGENTS', expected]);
    expect(agentKeys.catalogAgents(params)).toEqual(['GET_CATALOG_AGENTS', expected]);
  });

  it('keeps the catalogue page (12) and the sidebar (5) in separate caches', () => {
    expect(agentKeys.userAgents({ limit: 12, offset: 0, search: '' })).not.toEqual(
      agentKeys.userAgents({ limit: 5, offset: 0 }),
    );
  });

  it('keys one agent, one catalogue entry and the secrets', () => {
    expect(agentKeys.agent('a-1')).toEqual(['GET_AGENT', 'a-1']);
    expect(agentKeys.catalogAgent('mkt-1')).toEqual(['GET_CATALOG_AGENT', 'mkt-1']);
    expect(agentKeys.secrets()).toEqual(['GET_SECRETS']);
  });
});

const page = (received: number, total: number): AgentsPage<{ id: string }> => ({
  data: Array.from({ length: received }, (_, i) => ({ id: `a${i}` })),
  received,
  total,
});

describe('paging', () => {
  it.each([
    ['first of three pages', [page(12, 34)], 12],
    ['second of three pages', [page(12, 34), page(12, 34)], 24],
    ['after a short page', [page(12, 40), page(7, 40)], 19],
    ['every entry loaded', [page(12, 34), page(12, 34), page(10, 34)], undefined],
    ['one page holds all', [page(7, 7)], undefined],
    ['total shrank below the loaded count', [page(12, 30), page(12, 20)], undefined],
    ['an empty page before the total', [page(12, 30), page(0, 30)], undefined],
    ['an empty list', [page(0, 0)], undefined],
  ])('%s', (_name, pages, expected) => {
    const last = pages.at(-1);
    expect(last && nextPageOffset(last, pages)).toBe(expected);
  });

  it('counts entries dropped for a missing id, so the next page starts after them', () => {
    const first: AgentsPage<{ id: string }> = { data: page(11, 20).data, received: 12, total: 20 };
    expect(nextPageOffset(first, [first])).toBe(12);
  });

  it('shows each entry once and in order over pages', () => {
    const pages = [
      { data: [{ id: 'a' }, { id: 'b' }], received: 2, total: 4 },
      { data: [{ id: 'b' }, { id: 'c' }], received: 2, total: 4 },
    ];
    expect(flattenPages({ pages, pageParams: [0, 2] }).map((e) => e.id)).toEqual(['a', 'b', 'c']);
    expect(flattenPages(undefined)).toEqual([]);
  });
});

function recordingService() {
  const calls: { op: string; args: unknown[] }[] = [];
  const service: AgentsService = {
    getUserAgents: async (params) => {
      calls.push({ op: 'getUserAgents', args: [params] });
      return { data: [], received: 0, total: 0 };
    },
    getAgent: async () => undefined,
    createAgent: async (body) => {
      calls.push({ op: 'createAgent', args: [body] });
      return 'new-agent';
    },
    deleteAgent: async (id) => {
      calls.push({ op: 'deleteAgent', args: [id] });
    },
    getCatalogAgents: async (params) => {
      calls.push({ op: 'getCatalogAgents', args: [params] });
      return { data: [], received: 0, total: 0 };
    },
    getCatalogAgent: async () => undefined,
    getSecrets: async () => [],
  };
  return { service, calls };
}

describe('queries and mutations', () => {
  it('polls lists every 15 s and the agent every 5 s unless polling is off', () => {
    const queries = createAgentQueries(recordingService().service);
    expect(queries.userAgents({ limit: 5, offset: 0 }).refetchInterval).toBe(15_000);
    expect(queries.catalogAgents({ limit: 12, offset: 0, search: '' }).refetchInterval).toBe(
      15_000,
    );
    expect(queries.agent('a').refetchInterval).toBe(5_000);
    expect(queries.agent('a', { polling: false }).refetchInterval).toBe(false);
    expect(queries.secrets().refetchInterval).toBe(10_000);
    expect(queries.catalogAgent('m').refetchInterval).toBeUndefined();
  });

  it("asks each page with the caller's limit and search", async () => {
    const { service, calls } = recordingService();
    const client = new QueryClient();
    await client.fetchInfiniteQuery(
      createAgentQueries(service).catalogAgents({ limit: 12, offset: 0, search: 'data' }),
    );
    expect(calls).toEqual([
      { op: 'getCatalogAgents', args: [{ offset: 0, limit: 12, search: 'data' }] },
    ]);
  });

  const run = {
    create: async (client: QueryClient, service: AgentsService) => {
      const options = createAgentMutations(client, service).create();
      expect(await client.getMutationCache().build(client, options).execute({ name: 'n' })).toBe(
        'new-agent',
      );
    },
    delete: async (client: QueryClient, service: AgentsService) => {
      const options = createAgentMutations(client, service).delete<{ id: string; name: string }>();
      const agent = { id: 'gone', name: 'g' };
      expect(await client.getMutationCache().build(client, options).execute(agent)).toBe(agent);
    },
  };

  it.each(['create', 'delete'] as const)(
    "%s marks every list of the user's agents stale, and nothing else",
    async (operation) => {
      const { service } = recordingService();
      const client = new QueryClient();
      const lists = [
        agentKeys.userAgents({ limit: 12, offset: 0, search: '' }),
        agentKeys.userAgents({ limit: 5, offset: 0 }),
      ];
      const others = [
        agentKeys.catalogAgents({ limit: 12, offset: 0, search: '' }),
        agentKeys.agent('x'),
      ];
      for (const key of [...lists, ...others])
        client.setQueryData(key, { pages: [], pageParams: [] });
      await run[operation](client, service);
      for (const key of lists) expect(client.getQueryState(key)?.isInvalidated).toBe(true);
      for (const key of others) expect(client.getQueryState(key)?.isInvalidated).toBe(false);
    },
  );
});
