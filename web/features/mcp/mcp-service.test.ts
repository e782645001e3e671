import { describe, expect, it } from 'vitest';
import { mcpVariableRows, parseMcpServer } from './mcp-service';

describe('MCP server variables', () => {
  it('shows a raw record by its default, a raw string as it is, and secrets by id and version', () => {
    const server = parseMcpServer({
      name: 'git-mcp',
      status: 'MCP_SERVER_STATUS_RUNNING',
      environmentOptions: {
        rawEnvs: { GIT_HOST: { defaultValue: 'git.example.com' }, GIT_BRANCH: 'main', EMPTY: 7 },
        secretEnvs: { GIT_TOKEN: { id: 'sec-1', version: 'ver-2' }, NO_ID: {} },
      },
    });
    expect(server && mcpVariableRows(server)).toEqual([
      { kind: 'raw', name: 'GIT_HOST', value: 'git.example.com' },
      { kind: 'raw', name: 'GIT_BRANCH', value: 'main' },
      { kind: 'raw', name: 'EMPTY', value: '' },
      {
        kind: 'secret',
        name: 'GIT_TOKEN',
        value: 'sec-1',
        version: { id: 'ver-2', state: 'ENABLED' },
      },
      { kind: 'secret', name: 'NO_ID', value: '', version: { id: '', state: 'ENABLED' } },
    ]);
  });

  it('reads a server without variables as no rows, and a non-object as no server', () => {
    const server = parseMcpServer({ name: 'charts-mcp' });
    expect(server && mcpVariableRows(server)).toEqual([]);
    expect(server?.status).toBeUndefined();
    expect(parseMcpServer('nope')).toBeUndefined();
  });
});
