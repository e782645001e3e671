// The agents service against the sandbox console API, through the shell's HTTP facility played by
// a stand-in that sends every request for real.
import { QueryClient } from '@tanstack/react-query';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startSandbox, type Sandbox } from '@/lib/auth/testing/sandbox';
import { signInToSandbox } from '@/lib/auth/testing/sandbox-sign-in';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { RestClientFactory, fetchProjectContext, serializeQuery } from '@/lib/rest';
import { shellRestConfig } from '@/lib/rest/clients';
import { forwardHttp } from '@/lib/rest/testing/forward-http';
import { createAgentsService, type AgentsService } from './agents-service';
import { createAgentQueries, flattenPages, nextPageOffset } from './queries';

let sandbox: Sandbox;
let shell: FakeShell;
let service: AgentsService;

beforeAll(async () => {
  sandbox = await startSandbox({
    SANDBOX_SCENARIOS: 'agent-statuses entries-without-id catalogue-pages',
    SANDBOX_LAUNCH_MS: '60000',
  });
  vi.stubGlobal('fetch', sandbox.fetch);
  const token = await signInToSandbox(sandbox);
  shell = installFakeShell();
  forwardHttp(shell, sandbox);
  const factory = new RestClientFactory({
    authorization: { getToken: async () => token, refreshToken: async () => token },
    serializeParams: serializeQuery,
  });
  factory.setCustomConfig(shellRestConfig);
  const bff = factory.createInstance({ baseURL: `${sandbox.origin}/u-api/bff-console/v1` });
  service = createAgentsService({
    client: factory.createInstance({ baseURL: `${sandbox.origin}/u-api/ai-agents/v1` }),
    secrets: factory.createInstance({ baseURL: `${sandbox.origin}/u-api/scsm/v2` }),
    readProjectId: async (signal) => (await fetchProjectContext(bff, signal)).lastProjectId,
  });
}, 60_000);

afterAll(async () => {
  shell?.remove();
  vi.unstubAllGlobals();
  await sandbox?.stop();
});

describe('the agents service of the sandbox', () => {
  it('lists only agents with an active status, and drops the entry without an id', async () => {
    const { data, received, total } = await service.getUserAgents({ offset: 0, limit: 100 });
    const ids = data.map((agent) => agent.id);
    for (const id of ['status-running', 'status-cooled', 'status-none', 'status-pulling']) {
      expect(ids).toContain(id);
    }
    for (const id of ['status-failed', 'status-suspended', 'status-deleted', 'status-unknown']) {
      expect(ids).not.toContain(id);
    }
    expect(data.some((agent) => agent.name === 'entry-without-id')).toBe(false);
    expect(received).toBe(data.length + 1);
    expect(total).toBe(received);
  });

  it('pages the catalogue by 12 until the total, each entry once', async () => {
    const client = new QueryClient();
    const options = createAgentQueries(service).catalogAgents({ limit: 12, offset: 0, search: '' });
    let data = await client.fetchInfiniteQuery(options);
    const nextOffset = (loaded: typeof data) => {
      const last = loaded.pages.at(-1);
      return last ? nextPageOffset(last, loaded.pages) : undefined;
    };
    const offsets: number[] = [];
    for (let next = nextOffset(data); next !== undefined; next = nextOffset(data)) {
      offsets.push(next);
      data = await client.fetchInfiniteQuery({ ...options, pages: data.pages.length + 1 });
    }
    const entries = flattenPages(data);
    expect(offsets).toEqual([12, 24]);
    expect(data.pages[0]?.total).toBe(35);
    expect(entries).toHaveLength(34);
    expect(new Set(entries.map((entry) => entry.id)).size).toBe(34);
    expect(entries[0]).toMatchObject({ id: 'mkt-orlune-assistant', labelName: 'Orlune Assistant' });
  });

  it('searches the catalogue by name', async () => {
    const { data } = await service.getCatalogAgents({ offset: 0, limit: 12, search: 'reviewer' });
    expect(data.map((entry) => entry.id)).toEqual(['mkt-development-reviewer']);
  });

  it('reads a catalogue entry in full and the project secrets', async () => {
    const entry = await service.getCatalogAgent('mkt-development-reviewer');
    expect(entry?.environmentOptions?.secretEnvs.GIT_TOKEN).toMatchObject({ isRequired: true });
    expect(entry?.mcpServers[0]?.tools.map((tool) => tool.name)).toContain('read_diff');
    const secrets = await service.getSecrets();
    expect(secrets.find((secret) => secret.name === 'git-token')?.primary?.id).toBe(
      'ver-1b7e4a90-git-token-v2',
    );
    expect(secrets.find((secret) => secret.name === 'crm-api-key')?.primary).toBeUndefined();
  });

  it('creates an agent that reads as launching, then deletes it', async () => {
    const id = await service.createAgent({
      name: 'service-test',
      description: '',
      imageSource: { marketplaceAgentId: 'mkt-orlune-assistant' },
      options: { env: { rawEnvs: { MAX_TOKENS: '10' }, secretEnvs: {} } },
      mcpServers: [],
      mcpServerCatalogRequests: [],
    });
    const agent = await service.getAgent(id);
    expect(agent).toMatchObject({ id, name: 'service-test' });
    expect(agent?.status).toMatch(/ON_CREATION|ON_LAUNCHING|RESOURCE_ALLOCATION|PULLING/);
    await service.deleteAgent(id);
    await expect(service.getAgent(id)).rejects.toMatchObject({ status: 404 });
  });
});
