import { describe, expect, it } from 'vitest';
import {
  buildCreateBody,
  buildCreationForm,
  fieldPath,
  mcpGroupPath,
  secretChoice,
  validateField,
  validateForm,
  withRowValue,
} from './creation-form';
import { parsePredefinedAgent, type PredefinedAgent } from './records';

const env = (defaultValue: string, isRequired: boolean) => ({
  defaultValue,
  isRequired,
  description: '',
});

function predefined(overrides: Record<string, unknown> = {}): PredefinedAgent {
  const agent = parsePredefinedAgent({
    id: 'mkt-1',
    name: 'data-analyst',
    labelName: 'Data Analyst',
    previewDescription: 'Queries tables',
    recommendedSystemPrompt: 'Be brief.',
    exposedPorts: [{ port: 8080, protocol: 'TCP' }],
    environmentOptions: {
      rawEnvs: { SHARED: env('agent', true), REGION: env('', false) },
      secretEnvs: { API_KEY: env('', true) },
    },
    mcpServers: [
      {
        id: 'mkt-mcp-a',
        name: 'postgres-mcp',
        previewDescription: 'Postgres',
        environmentOptions: { rawEnvs: { SHARED: env('first', true) }, secretEnvs: {} },
        exposedPorts: [{ port: 3000 }],
        tools: [{ name: 'query' }, {}],
      },
      {
        id: 'mkt-mcp-b',
        name: 'charts-mcp',
        previewDescription: 'Charts',
        environmentOptions: {
          rawEnvs: { SHARED: env('second', false) },
          secretEnvs: { API_KEY: env('', false) },
        },
      },
    ],
    ...overrides,
  });
  if (!agent) throw new Error('fixture');
  return agent;
}

describe('create-agent body', () => {
  it.each([
    [
      'its display name',
      { labelName: 'Code Reviewer', name: 'development-reviewer' },
      'Code Reviewer',
    ],
    [
      'its name without a display name',
      { labelName: '', name: 'development-reviewer' },
      'development-reviewer',
    ],
  ])('names the new agent after the entry by %s', (_case, names, expected) => {
    expect(buildCreationForm(predefined(names)).name).toBe(expected);
  });

  it('builds the body in order, the later MCP server winning a shared name in options.env', () => {
    let form = buildCreationForm(predefined());
    form = withRowValue(
      form,
      'options.env',
      'secretEnvs',
      0,
      secretChoice({
        id: 'sec-1',
        name: 'key',
        primary: { id: 'ver-1', state: 'ENABLED' },
      }),
    );
    form = withRowValue(form, mcpGroupPath(1), 'secretEnvs', 0, { value: 'sec-2' });
    const body = buildCreateBody(form, 'project-1');
    expect(JSON.stringify(body)).toBe(
      JSON.stringify({
        name: 'Data Analyst',
        description: 'Queries tables',
        options: {
          prompt: { systemPrompt: 'Be brief.' },
          env: {
            rawEnvs: { SHARED: 'second' },
            secretEnvs: { API_KEY: { id: 'sec-2', version: '' } },
          },
          scaling: {
            minScale: 1,
            maxScale: 1,
            scalingRules: { rps: { value: 200 } },
            isScaleUpAllSystem: true,
            isKeepAlive: true,
            keepAliveDuration: { hours: 0, minutes: 5, seconds: 0 },
          },
        },
        instanceTypeId: '',
        exportedPorts: [{ port: 8080, protocol: 'TCP' }],
        integrationOptions: {
          authOptions: {
            isEnabled: false,
            serviceAccountId: '',
            type: 'AUTHENTICATION_TYPE_TOKEN_BASED',
          },
          logging: { isEnabledLogging: false, logGroupId: '' },
        },
        imageSource: { marketplaceAgentId: 'mkt-1' },
        mcpServers: [],
        mcpServerCatalogRequests: [
          {
            projectId: 'project-1',
            name: 'postgres-mcp',
            description: 'Postgres',
            imageSource: { marketplaceMcpServerId: 'mkt-mcp-a' },
            instanceTypeId: '',
            exposedPorts: [{ port: 3000 }],
            scaling: body.options.scaling,
            environmentOptions: { rawEnvs: { SHARED: 'first' }, secretEnvs: {} },
            allowedTools: ['query', ''],
          },
          {
            projectId: 'project-1',
            name: 'charts-mcp',
            description: 'Charts',
            imageSource: { marketplaceMcpServerId: 'mkt-mcp-b' },
            instanceTypeId: '',
            exposedPorts: [],
            scaling: body.options.scaling,
            environmentOptions: {
              rawEnvs: { SHARED: 'second' },
              secretEnvs: { API_KEY: { id: 'sec-2', version: '' } },
            },
            allowedTools: [],
          },
        ],
      }),
    );
  });

  it('leaves optional empty variables out of every map', () => {
    const body = buildCreateBody(buildCreationForm(predefined()), 'p');
    expect(Object.keys(body.options.env.rawEnvs)).not.toContain('REGION');
  });

  it('keeps the starting version when the chosen secret has no primary version', () => {
    const agent = predefined({
      environmentOptions: { rawEnvs: {}, secretEnvs: { API_KEY: env('ver-default', true) } },
      mcpServers: [],
    });
    let form = buildCreationForm(agent);
    expect(form.options.env.secretEnvs[0]?.version).toEqual({
      id: 'ver-default',
      state: 'ENABLED',
    });
    form = withRowValue(
      form,
      'options.env',
      'secretEnvs',
      0,
      secretChoice({
        id: 'sec-9',
        name: 'no-versions',
        primary: undefined,
      }),
    );
    expect(buildCreateBody(form, 'p').options.env.secretEnvs).toEqual({
      API_KEY: { id: 'sec-9', version: 'ver-default' },
    });
  });

  it('builds an agent without variables or MCP servers as empty maps and lists', () => {
    const form = buildCreationForm(
      predefined({ environmentOptions: undefined, mcpServers: undefined, exposedPorts: undefined }),
    );
    expect(form.options.env).toEqual({ rawEnvs: [], secretEnvs: [] });
    const body = buildCreateBody(form, 'p');
    expect(body.options.env).toEqual({ rawEnvs: {}, secretEnvs: {} });
    expect(body.exportedPorts).toEqual([]);
    expect(body.mcpServerCatalogRequests).toEqual([]);
  });
});

describe('validation', () => {
  const withNames = (raw: string[], secret: string[] = []) =>
    buildCreationForm(
      predefined({
        environmentOptions: {
          rawEnvs: Object.fromEntries(raw.map((name) => [name, env('v', false)])),
          secretEnvs: Object.fromEntries(secret.map((name) => [name, env('v', false)])),
        },
        mcpServers: [],
      }),
    );

  it.each([
    ['AB', { key: 'validations.noLessThatsymbols', values: { value: 3 } }],
    ['_a', { key: 'validations.noLessThatsymbols', values: { value: 3 } }],
    ['1ABC', { key: 'validations.environment.invalid' }],
    ['MY-VAR', { key: 'validations.environment.invalid' }],
    ['ПЕРЕМ', { key: 'validations.environment.invalid' }],
    ['A'.repeat(254), { key: 'validations.environment.invalid' }],
    ['A'.repeat(253), undefined],
    ['_ok', undefined],
    ['GOOD_NAME_2', undefined],
  ])('a variable named %s', (name, expected) => {
    const form = withNames([name]);
    expect(validateForm(form)[fieldPath('options.env', 'rawEnvs', 0, 'name')]).toEqual(expected);
  });

  it('fails a raw and a secret variable of one group with the same name', () => {
    const errors = validateForm(withNames(['TOKEN'], ['TOKEN']));
    expect(errors).toEqual({
      'options.env.rawEnvs.0.name': { key: 'validations.environment.uniqueness' },
      'options.env.secretEnvs.0.name': { key: 'validations.environment.uniqueness' },
    });
  });

  it('lets the agent and an MCP server share a name', () => {
    const form = buildCreationForm(predefined());
    const errors = validateForm(form);
    expect(Object.keys(errors).filter((path) => path.endsWith('.name'))).toEqual([]);
  });

  it('asks a value of required rows only, in the agent and in MCP servers', () => {
    const form = buildCreationForm(predefined());
    expect(validateForm(form)).toEqual({
      'options.env.secretEnvs.0.value': { key: 'validations.environment.requiredIfKey' },
    });
    const emptied = withRowValue(form, mcpGroupPath(0), 'rawEnvs', 0, { value: '' });
    expect(validateForm(emptied)).toMatchObject({
      'mcpServers.0.environmentOptions.rawEnvs.0.value': {
        key: 'validations.environment.requiredIfKey',
      },
    });
  });

  it('checks only the changed field while editing', () => {
    const form = withNames(['AB', 'GOOD']);
    const changed = withRowValue(form, 'options.env', 'rawEnvs', 1, { value: '' });
    expect(validateField(changed, 'options.env.rawEnvs.1.value')).toBeUndefined();
    expect(validateField(changed, 'options.env.rawEnvs.0.name')).toEqual({
      key: 'validations.noLessThatsymbols',
      values: { value: 3 },
    });
  });
});
