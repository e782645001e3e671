// The seeded platform data: the project of the demo user, the agent catalogue (marketplace) with
// the behaviour each launched agent shows, and the project's secrets.

export const PROJECT_ID = '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17';
export const CUSTOMER_ID = 'c3a1d7e5-92b4-4f60-8d1e-5b7a9c2f4e80';
export const PLATFORM = 'ai-agents';

const env = (defaultValue, isRequired, description) => ({ defaultValue, isRequired, description });

const tool = (name, description) => ({ name, description });

/**
 * Catalogue entries. `behaviour` and `category` are the sandbox's own fields: the first picks what a
 * launched agent does, the second names its picture; neither is sent to clients.
 */
export const CATALOG = [
  {
    id: 'mkt-orlune-assistant',
    name: 'orlune-assistant',
    labelName: 'Orlune Assistant',
    previewDescription: 'A general assistant that thinks aloud, uses a tool and answers in Markdown.',
    behaviour: 'assistant',
    artifactMode: 'cumulative',
    category: 'chat',
    withLogo: true,
    environmentOptions: {
      rawEnvs: {
        ANSWER_LANGUAGE: env('en', false, 'Language of the answers'),
        MAX_TOKENS: env('2048', true, 'Upper bound of one answer'),
      },
      secretEnvs: {},
    },
    recommendedSystemPrompt: 'You are a helpful assistant. Answer briefly and show your work.',
    exposedPorts: [{ port: 8080, protocol: 'TCP' }],
    mcpServers: [],
  },
  {
    id: 'mkt-development-reviewer',
    name: 'development-reviewer',
    labelName: 'Code Reviewer',
    previewDescription: 'Reviews code changes and explains them step by step, streaming its answer piece by piece.',
    behaviour: 'assistant',
    artifactMode: 'incremental',
    category: 'development',
    environmentOptions: {
      rawEnvs: {
        REVIEW_STYLE: env('', false, 'Tone of the review (strict, friendly)'),
      },
      secretEnvs: {
        GIT_TOKEN: env('', true, 'Token for reading the repository'),
      },
    },
    recommendedSystemPrompt: 'You review code. Point out bugs first, style last.',
    exposedPorts: [{ port: 8080, protocol: 'TCP' }],
    mcpServers: [
      {
        id: 'mkt-mcp-git',
        name: 'git-mcp',
        previewDescription: 'Reads repositories, branches and diffs.',
        environmentOptions: {
          rawEnvs: {
            GIT_HOST: env('git.example.com', true, 'Host of the Git service'),
            GIT_BRANCH: env('main', false, 'Branch read when none is named'),
          },
          secretEnvs: { GIT_TOKEN: env('', true, 'Token for the Git service') },
        },
        exposedPorts: [{ port: 3000, protocol: 'TCP' }],
        tools: [tool('list_branches', 'Lists branches'), tool('read_diff', 'Reads the diff of a change'), tool('search_code', 'Searches code')],
        finalStatus: 'MCP_SERVER_STATUS_RUNNING',
      },
    ],
  },
  {
    id: 'mkt-data-analyst',
    name: 'data-analyst',
    labelName: 'Data Analyst',
    previewDescription: 'Queries tables and summarises the result with a chart-ready table.',
    behaviour: 'assistant',
    artifactMode: 'cumulative',
    category: 'data',
    withLogo: true,
    environmentOptions: {
      rawEnvs: { DEFAULT_SCHEMA: env('public', false, 'Schema used when a query names none') },
      secretEnvs: {},
    },
    recommendedSystemPrompt: 'You are a data analyst. Prefer tables over prose.',
    exposedPorts: [],
    mcpServers: [
      {
        id: 'mkt-mcp-postgres',
        name: 'postgres-mcp',
        previewDescription: 'Read-only SQL access to a PostgreSQL database.',
        environmentOptions: {
          rawEnvs: {
            PG_HOST: env('db.internal', true, 'Database host'),
            PG_PORT: env('5432', false, 'Database port'),
          },
          secretEnvs: { PG_PASSWORD: env('', true, 'Database password') },
        },
        exposedPorts: [{ port: 3001, protocol: 'TCP' }],
        tools: [tool('run_query', 'Runs a read-only SQL query'), tool('describe_table', 'Describes a table')],
        finalStatus: 'MCP_SERVER_STATUS_AVAILABLE',
      },
      {
        id: 'mkt-mcp-charts',
        name: 'charts-mcp',
        previewDescription: 'Renders charts from tables.',
        exposedPorts: [],
        tools: [tool('render_chart', 'Renders a chart')],
        finalStatus: 'MCP_SERVER_STATUS_COOLED',
      },
    ],
  },
  {
    id: 'mkt-business-report-writer',
    name: 'business-report-writer',
    previewDescription: 'Writes a short business report in one go (no streaming).',
    behaviour: 'no-streaming',
    category: 'business',
    recommendedSystemPrompt: 'You write concise business reports.',
    exposedPorts: [],
    mcpServers: [],
  },
  {
    id: 'mkt-infrastructure-operator',
    name: 'infrastructure-operator',
    labelName: 'Infrastructure Operator',
    previewDescription: 'Operates services and asks for your approval before it changes anything.',
    behaviour: 'approval',
    category: 'infrastructure',
    environmentOptions: {
      rawEnvs: { CLUSTER_NAME: env('sandbox-cluster', true, 'Cluster to operate') },
      secretEnvs: { KUBECONFIG: env('', false, 'Cluster credentials') },
    },
    recommendedSystemPrompt: 'You operate infrastructure. Always ask before changing anything.',
    exposedPorts: [],
    mcpServers: [
      {
        id: 'mkt-mcp-kubernetes',
        name: 'kubernetes-mcp',
        previewDescription: 'Lists, restarts and scales workloads.',
        environmentOptions: { rawEnvs: {}, secretEnvs: {} },
        exposedPorts: [{ port: 3002, protocol: 'TCP' }],
        tools: [tool('list_workloads', 'Lists workloads'), tool('restart_workload', 'Restarts a workload'), { description: 'A tool published without a name' }],
        finalStatus: 'MCP_SERVER_STATUS_RUNNING',
      },
    ],
  },
  {
    id: 'mkt-integrations-broker',
    name: 'integrations-broker',
    labelName: 'Integrations Broker',
    previewDescription: 'Connects to your CRM. In the sandbox its upstream is always down, so every task fails.',
    behaviour: 'failing',
    category: 'integrations',
    environmentOptions: {
      rawEnvs: { CRM_URL: env('https://crm.example.com', false, 'Address of the CRM') },
      secretEnvs: { CRM_API_KEY: env('', false, 'Key for the CRM API') },
    },
    recommendedSystemPrompt: 'You sync records between systems.',
    exposedPorts: [],
    mcpServers: [],
  },
  {
    id: 'mkt-deep-research',
    name: 'deep-research',
    labelName: 'Deep Research',
    previewDescription: 'Thinks for a long time and writes a long answer (about 20 seconds).',
    behaviour: 'slow',
    category: 'chat',
    recommendedSystemPrompt: 'You research thoroughly before answering.',
    exposedPorts: [],
    mcpServers: [],
  },
  {
    id: 'mkt-data-integrations-bridge',
    name: 'data-integrations-bridge',
    previewDescription: 'Moves data between services and explains each step.',
    behaviour: 'assistant',
    artifactMode: 'incremental',
    category: 'integrations',
    environmentOptions: { rawEnvs: {}, secretEnvs: {} },
    recommendedSystemPrompt: '',
    exposedPorts: [],
    mcpServers: [
      {
        id: 'mkt-mcp-webhooks',
        name: 'webhooks-mcp',
        previewDescription: 'Sends and receives webhooks.',
        environmentOptions: { rawEnvs: { WEBHOOK_TIMEOUT: env('30', false, 'Seconds to wait for an answer') }, secretEnvs: {} },
        exposedPorts: [],
        tools: [tool('send_webhook', 'Sends a webhook')],
        finalStatus: 'MCP_SERVER_STATUS_RUNNING',
      },
    ],
  },
];

const CATEGORIES = ['business', 'chat', 'data', 'development', 'infrastructure', 'integrations'];

/** Entries the "catalogue-pages" scenario adds, so that the catalogue spans three pages of 12. */
function sampleEntries() {
  return Array.from({ length: 26 }, (_, i) => {
    const n = String(i + 1).padStart(2, '0');
    return {
      id: `mkt-sample-${n}`,
      name: `sample-agent-${n}`,
      labelName: `Sample agent ${n}`,
      previewDescription: `Sample entry ${n} of a long catalogue; answers like the Orlune Assistant.`,
      behaviour: 'assistant',
      artifactMode: 'cumulative',
      category: CATEGORIES[i % CATEGORIES.length],
      recommendedSystemPrompt: '',
      exposedPorts: [],
      mcpServers: [],
    };
  });
}

/** The catalogue entry behind each agent that a reply scenario seeds (behaviour = scenario word). */
function replyEntry(name, summary) {
  return {
    id: `mkt-${name}`,
    name,
    labelName: `Scenario: ${name.replace(/^reply-/, '').replace(/-/g, ' ')}`,
    previewDescription: `Sandbox scenario: ${summary}.`,
    behaviour: name,
    artifactMode: 'cumulative',
    category: 'chat',
    recommendedSystemPrompt: '',
    exposedPorts: [],
    mcpServers: [],
  };
}

/** The catalogue of a sandbox run: the demo entries, plus the entries its scenarios ask for. */
export function catalogFor(scenarios, summaries) {
  const entries = [...CATALOG];
  if (scenarios.has('catalogue-pages')) entries.push(...sampleEntries());
  for (const name of scenarios) {
    if (name.startsWith('reply-')) entries.push(replyEntry(name, summaries[name]));
  }
  return entries;
}

function clone(value) {
  return value === undefined ? undefined : structuredClone(value);
}

/** The list form of a catalogue entry. */
export function catalogSummary(entry, origin) {
  const out = { id: entry.id, name: entry.name };
  if (entry.labelName) out.labelName = entry.labelName;
  out.previewDescription = entry.previewDescription;
  if (entry.withLogo) out.orluneLogoUri = `${origin}/orlune-media/${entry.category}.png`;
  return out;
}

/** The detail form of a catalogue entry (`predefinedAgent`). */
export function catalogDetail(entry, origin) {
  const out = catalogSummary(entry, origin);
  if (entry.environmentOptions) out.environmentOptions = clone(entry.environmentOptions);
  out.recommendedSystemPrompt = entry.recommendedSystemPrompt;
  out.exposedPorts = clone(entry.exposedPorts);
  out.mcpServers = entry.mcpServers.map((mcp) => {
    const m = { id: mcp.id, name: mcp.name, previewDescription: mcp.previewDescription };
    if (mcp.environmentOptions) m.environmentOptions = clone(mcp.environmentOptions);
    m.exposedPorts = clone(mcp.exposedPorts);
    m.tools = clone(mcp.tools);
    return m;
  });
  return out;
}

/** Secrets of the project in the secrets service. One has no primary version. */
export const SECRETS = [
  {
    id: 'sec-5d0c6f1e-git-token',
    name: 'git-token',
    description: 'Read access to the sandbox repositories',
    primary: { id: 'ver-1b7e4a90-git-token-v2', state: 'ENABLED' },
  },
  {
    id: 'sec-8a2f93c4-pg-password',
    name: 'pg-password',
    description: 'Password of the analytics database',
    primary: { id: 'ver-6c3d2e18-pg-password-v1', state: 'ENABLED' },
  },
  {
    id: 'sec-2e7b51d9-kubeconfig',
    name: 'kubeconfig',
    description: 'Credentials of the sandbox cluster',
    primary: { id: 'ver-9f4a0b72-kubeconfig-v3', state: 'ENABLED' },
  },
  {
    id: 'sec-7c1e8d45-crm-api-key',
    name: 'crm-api-key',
    description: 'A secret whose versions were all destroyed',
  },
];
