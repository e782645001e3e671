import { QueryClient } from '@tanstack/react-query';
import { describe, expect, it } from 'vitest';
import {
  LOCAL_AGENTS_UNAVAILABLE,
  adaptLocalAgent,
  createLocalAgent,
  deleteLocalAgent,
  localAgentQueries,
} from './local-agents';

describe('local agents in this edition', () => {
  it('fails creation and deletion at once with the edition error', async () => {
    await expect(createLocalAgent({ name: 'x' })).rejects.toThrow(LOCAL_AGENTS_UNAVAILABLE);
    await expect(deleteLocalAgent('x')).rejects.toThrow(
      'Local agents are only available in enterprise builds',
    );
  });

  it('never runs the list or the detail query', () => {
    const list = localAgentQueries.list({ limit: 5, offset: 0 });
    const detail = localAgentQueries.detail('a');
    expect(list.queryKey).toEqual(['LOCAL_AGENTS', 'list', { limit: 5, offset: 0 }]);
    expect(detail.queryKey).toEqual(['LOCAL_AGENTS', 'detail', 'a']);
    expect(list.enabled).toBe(false);
    expect(detail.enabled).toBe(false);
    const client = new QueryClient();
    expect(client.getQueryData(list.queryKey)).toBeUndefined();
  });
});

describe('local-agent adapter', () => {
  it.each([
    ['Available', 'AGENT_STATUS_RUNNING'],
    ['WarningAvailable', 'AGENT_STATUS_RUNNING'],
    ['Error', 'AGENT_STATUS_FAILED'],
    ['Loading', 'AGENT_STATUS_ON_LAUNCHING'],
    ['Unknown', 'AGENT_STATUS_ON_LAUNCHING'],
    [undefined, 'AGENT_STATUS_ON_LAUNCHING'],
  ])('agent status %s → %s', (status, expected) => {
    expect(
      adaptLocalAgent({ id: 'l', name: 'n', ...(status ? { status } : {}) })?.agent.status,
    ).toBe(expected);
  });

  it.each([
    ['Available', 'MCP_SERVER_STATUS_AVAILABLE'],
    ['Error', 'MCP_SERVER_STATUS_FAILED'],
    ['Unknown', 'MCP_SERVER_STATUS_UNKNOWN'],
    ['WaitForLaunch', 'MCP_SERVER_STATUS_UNKNOWN'],
    ['Loading', 'MCP_SERVER_STATUS_ON_LAUNCHING'],
  ])('MCP status %s → %s', (status, expected) => {
    const adapted = adaptLocalAgent({
      id: 'l',
      name: 'n',
      mcpServers: [{ id: 'm', name: 'mcp', status, environmentOptions: { rawEnvs: {} } }],
    });
    expect(adapted?.agent.mcpServers[0]).toMatchObject({
      id: 'm',
      name: 'mcp',
      status: expected,
      environmentOptions: { rawEnvs: {} },
    });
  });

  it('trims the address, keeps a description only when present, and gives nothing for no agent', () => {
    expect(adaptLocalAgent({ id: 'l', name: 'n', url: '  http://127.0.0.1:9000/a  ' })).toEqual({
      agent: {
        id: 'l',
        name: 'n',
        publicUrl: 'http://127.0.0.1:9000/a',
        status: 'AGENT_STATUS_ON_LAUNCHING',
        mcpServers: [],
      },
    });
    expect(adaptLocalAgent({ id: 'l', name: 'n', description: 'd' })?.agent).toMatchObject({
      description: 'd',
      publicUrl: '',
    });
    expect(adaptLocalAgent(undefined)).toBeUndefined();
    expect(adaptLocalAgent(null)).toBeUndefined();
  });
});
