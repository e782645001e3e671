// The agent creation form: built from a catalogue entry, validated field by field or whole, and
// turned into the one create-agent request body.
import {
  predefinedAgentTitle,
  type EnvironmentOption,
  type EnvironmentOptions,
  type PredefinedAgent,
  type SecretRecord,
  type SecretVersion,
} from './records';

export interface RawRow {
  name: string;
  value: string;
  isRequired: boolean;
  description: string;
}

export interface SecretRow {
  name: string;
  /** The chosen secret's id. */
  value: string;
  version: SecretVersion;
  isRequired: boolean;
  description: string;
}

export interface EnvRows {
  rawEnvs: RawRow[];
  secretEnvs: SecretRow[];
}

export const SCALING = {
  minScale: 1,
  maxScale: 1,
  scalingRules: { rps: { value: 200 } },
  isScaleUpAllSystem: true,
  isKeepAlive: true,
  keepAliveDuration: { hours: 0, minutes: 5, seconds: 0 },
} as const;

export const INTEGRATION_OPTIONS = {
  authOptions: { isEnabled: false, serviceAccountId: '', type: 'AUTHENTICATION_TYPE_TOKEN_BASED' },
  logging: { isEnabledLogging: false, logGroupId: '' },
} as const;

export interface FormMcpServer {
  name: string;
  description: string;
  environmentOptions: EnvRows;
  exposedPorts: unknown[];
  instanceTypeId: string;
  integrationOptions: typeof INTEGRATION_OPTIONS;
  scaling: typeof SCALING;
  imageSource: { marketplaceMcpServerId: string };
  tools: { name: string }[];
}

export interface CreationForm {
  name: string;
  description: string;
  options: { env: EnvRows; scaling: typeof SCALING; prompt: { systemPrompt: string } };
  exportedPorts: unknown[];
  instanceTypeId: string;
  integrationOptions: typeof INTEGRATION_OPTIONS;
  imageSource: { marketplaceAgentId: string };
  mcpServers: FormMcpServer[];
}

function envRows(options: EnvironmentOptions | undefined): EnvRows {
  const raw = Object.entries(options?.rawEnvs ?? {});
  const secret = Object.entries(options?.secretEnvs ?? {});
  return {
    rawEnvs: raw.map(([name, option]: [string, EnvironmentOption]) => ({
      name,
      value: option.defaultValue,
      isRequired: option.isRequired,
      description: option.description,
    })),
    secretEnvs: secret.map(([name, option]: [string, EnvironmentOption]) => ({
      name,
      value: option.defaultValue,
      version: { id: option.defaultValue, state: 'ENABLED' },
      isRequired: option.isRequired,
      description: option.description,
    })),
  };
}

export function buildCreationForm(agent: PredefinedAgent): CreationForm {
  return {
    // The entry's display name; its technical name is no name for the user's own agent.
    name: predefinedAgentTitle(agent),
    description: agent.previewDescription,
    options: {
      env: envRows(agent.environmentOptions),
      scaling: SCALING,
      prompt: { systemPrompt: agent.recommendedSystemPrompt ?? '' },
    },
    exportedPorts: agent.exposedPorts ?? [],
    instanceTypeId: '',
    integrationOptions: INTEGRATION_OPTIONS,
    imageSource: { marketplaceAgentId: agent.id },
    mcpServers: agent.mcpServers.map((server) => ({
      name: server.name,
      description: server.previewDescription,
      environmentOptions: envRows(server.environmentOptions),
      exposedPorts: server.exposedPorts,
      instanceTypeId: '',
      integrationOptions: INTEGRATION_OPTIONS,
      scaling: SCALING,
      imageSource: { marketplaceMcpServerId: server.id },
      tools: server.tools,
    })),
  };
}

/** Where a group of rows sits in the form: the agent's own, or one MCP server's. */
export type GroupPath = 'options.env' | `mcpServers.${number}.environmentOptions`;
export type RowKind = 'rawEnvs' | 'secretEnvs';
export type FieldPath = `${GroupPath}.${RowKind}.${number}.${'name' | 'value'}`;

export function mcpGroupPath(index: number): GroupPath {
  return `mcpServers.${index}.environmentOptions`;
}

export function fieldPath(
  group: GroupPath,
  kind: RowKind,
  index: number,
  field: 'name' | 'value',
): FieldPath {
  return `${group}.${kind}.${index}.${field}`;
}

export function groupRows(form: CreationForm, group: GroupPath): EnvRows | undefined {
  if (group === 'options.env') return form.options.env;
  const index = Number(group.split('.')[1]);
  return form.mcpServers[index]?.environmentOptions;
}

export function hasRows(rows: EnvRows | undefined): boolean {
  return !!rows && rows.rawEnvs.length + rows.secretEnvs.length > 0;
}

/** A validation message: its text key and the values it names. */
export type ValidationMessage =
  | { key: 'validations.required' }
  | { key: 'validations.noLessThatsymbols'; values: { value: number } }
  | { key: 'validations.environment.invalid' }
  | { key: 'validations.environment.uniqueness' }
  | { key: 'validations.environment.requiredIfKey' };

export type ValidationErrors = Partial<Record<FieldPath, ValidationMessage>>;

export const VARIABLE_NAME_PATTERN = /^[A-Za-z_][A-Za-z0-9_]{0,252}$/;
export const VARIABLE_NAME_MIN_LENGTH = 3;

function nameError(name: string, rows: EnvRows): ValidationMessage | undefined {
  if (name === '') return { key: 'validations.required' };
  if (!VARIABLE_NAME_PATTERN.test(name)) return { key: 'validations.environment.invalid' };
  if (name.length < VARIABLE_NAME_MIN_LENGTH) {
    return { key: 'validations.noLessThatsymbols', values: { value: VARIABLE_NAME_MIN_LENGTH } };
  }
  const uses = [...rows.rawEnvs, ...rows.secretEnvs].filter((row) => row.name === name).length;
  return uses > 1 ? { key: 'validations.environment.uniqueness' } : undefined;
}

function valueError(row: RawRow | SecretRow): ValidationMessage | undefined {
  return row.isRequired && row.value === ''
    ? { key: 'validations.environment.requiredIfKey' }
    : undefined;
}

function parseFieldPath(path: FieldPath): {
  group: GroupPath;
  kind: RowKind;
  index: number;
  field: 'name' | 'value';
} {
  const parts = path.split('.');
  const field = parts.at(-1) as 'name' | 'value';
  const index = Number(parts.at(-2));
  const kind = parts.at(-3) as RowKind;
  const group = parts.slice(0, -3).join('.') as GroupPath;
  return { group, kind, index, field };
}

/** Checks one field only, as while the user edits. */
export function validateField(form: CreationForm, path: FieldPath): ValidationMessage | undefined {
  const { group, kind, index, field } = parseFieldPath(path);
  const rows = groupRows(form, group);
  const row = rows?.[kind][index];
  if (!rows || !row) return undefined;
  return field === 'name' ? nameError(row.name, rows) : valueError(row);
}

/** The groups the rules run over: the agent's, then each MCP server's (none when there are none). */
export function validatedGroups(form: CreationForm): GroupPath[] {
  return ['options.env', ...form.mcpServers.map((_server, index) => mcpGroupPath(index))];
}

/** Runs the whole rule set; every failing field is named. */
export function validateForm(form: CreationForm): ValidationErrors {
  const errors: ValidationErrors = {};
  for (const group of validatedGroups(form)) {
    const rows = groupRows(form, group);
    if (!rows) continue;
    for (const kind of ['rawEnvs', 'secretEnvs'] as const) {
      rows[kind].forEach((row, index) => {
        const name = nameError(row.name, rows);
        if (name) errors[fieldPath(group, kind, index, 'name')] = name;
        const value = valueError(row);
        if (value) errors[fieldPath(group, kind, index, 'value')] = value;
      });
    }
  }
  return errors;
}

/** Replaces one row's value, giving a new form (the old one is left as it was). */
export function withRowValue(
  form: CreationForm,
  group: GroupPath,
  kind: RowKind,
  index: number,
  change: { value: string; version?: SecretVersion | undefined },
): CreationForm {
  const update = (rows: EnvRows): EnvRows => {
    if (kind === 'rawEnvs') {
      return {
        ...rows,
        rawEnvs: rows.rawEnvs.map((row, i) =>
          i === index ? { ...row, value: change.value } : row,
        ),
      };
    }
    return {
      ...rows,
      secretEnvs: rows.secretEnvs.map((row, i) =>
        i === index
          ? { ...row, value: change.value, ...(change.version ? { version: change.version } : {}) }
          : row,
      ),
    };
  };
  if (group === 'options.env') {
    return { ...form, options: { ...form.options, env: update(form.options.env) } };
  }
  const serverIndex = Number(group.split('.')[1]);
  return {
    ...form,
    mcpServers: form.mcpServers.map((server, i) =>
      i === serverIndex
        ? { ...server, environmentOptions: update(server.environmentOptions) }
        : server,
    ),
  };
}

/** Choosing a secret: the row takes its id, and its primary version when it has one. */
export function secretChoice(secret: SecretRecord): { value: string; version?: SecretVersion } {
  return secret.primary ? { value: secret.id, version: secret.primary } : { value: secret.id };
}

export interface VariableMaps {
  rawEnvs: Record<string, string>;
  secretEnvs: Record<string, { id: string; version: string }>;
}

interface MapBuilder {
  raw: Map<string, string>;
  secret: Map<string, { id: string; version: string }>;
}

function addRows(target: MapBuilder, rows: EnvRows): void {
  for (const row of rows.rawEnvs) {
    if (row.name !== '' && row.value !== '') target.raw.set(row.name, row.value);
  }
  for (const row of rows.secretEnvs) {
    if (row.name !== '' && row.value !== '') {
      target.secret.set(row.name, { id: row.value, version: row.version.id });
    }
  }
}

function toMaps(builder: MapBuilder): VariableMaps {
  return {
    rawEnvs: Object.fromEntries(builder.raw),
    secretEnvs: Object.fromEntries(builder.secret),
  };
}

/** The wire form of rows: only rows with both a name and a value. */
export function variableMaps(...groups: EnvRows[]): VariableMaps {
  const builder: MapBuilder = { raw: new Map(), secret: new Map() };
  for (const rows of groups) addRows(builder, rows);
  return toMaps(builder);
}

/**
 * The create-agent body, members in the order the service documents: the agent's variables with
 * every MCP server's merged over them in list order (a later name replaces an earlier one).
 */
export function buildCreateBody(form: CreationForm, projectId: string) {
  return {
    name: form.name,
    description: form.description,
    options: {
      prompt: { systemPrompt: form.options.prompt.systemPrompt },
      env: variableMaps(
        form.options.env,
        ...form.mcpServers.map((server) => server.environmentOptions),
      ),
      scaling: form.options.scaling,
    },
    instanceTypeId: form.instanceTypeId,
    exportedPorts: form.exportedPorts,
    integrationOptions: form.integrationOptions,
    imageSource: form.imageSource,
    mcpServers: [] as never[],
    mcpServerCatalogRequests: form.mcpServers.map((server) => ({
      projectId,
      name: server.name,
      description: server.description,
      imageSource: server.imageSource,
      instanceTypeId: server.instanceTypeId,
      exposedPorts: server.exposedPorts,
      scaling: server.scaling,
      environmentOptions: variableMaps(server.environmentOptions),
      allowedTools: server.tools.map((tool) => tool.name),
    })),
  };
}
