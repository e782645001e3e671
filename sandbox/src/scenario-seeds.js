// Records that scenarios put into the platform at start: agents with fixed ids (so a test can open
// them by id), their MCP servers, finished agent tasks and chats. Seeding is idempotent: a record
// that is already there (a restart with the same state folder) is left as it is.
import { PROJECT_ID } from './catalog.js';
import { LONG_CHAT_TURNS, longChatAnswer, longChatQuestion, longChatTaskId } from './long-chat.js';
import { REPLY_SCENARIOS } from './scenarios.js';

/** Every agent status of the platform, in its own order. */
export const AGENT_STATUSES = [
  'AGENT_STATUS_UNKNOWN',
  'AGENT_STATUS_RESOURCE_ALLOCATION',
  'AGENT_STATUS_PULLING',
  'AGENT_STATUS_RUNNING',
  'AGENT_STATUS_ON_SUSPENSION',
  'AGENT_STATUS_SUSPENDED',
  'AGENT_STATUS_ON_DELETION',
  'AGENT_STATUS_DELETED',
  'AGENT_STATUS_FAILED',
  'AGENT_STATUS_COOLED',
  'AGENT_STATUS_LLM_UNAVAILABLE',
  'AGENT_STATUS_TOOL_UNAVAILABLE',
  'AGENT_STATUS_IMAGE_UNAVAILABLE',
  'AGENT_STATUS_ON_RESUMING',
  'AGENT_STATUS_ON_CREATION',
  'AGENT_STATUS_ON_LAUNCHING',
  'AGENT_STATUS_ON_UPDATING',
];

const SEEDED_AT = '2025-01-20T08:00:00.000Z';

/** The id of the seeded agent of a status: "status-cooled", "status-llm-unavailable", "status-none". */
export const statusAgentId = (status) => (status ? `status-${status.replace('AGENT_STATUS_', '').toLowerCase().replace(/_/g, '-')}` : 'status-none');

function agentRecord(id, marketplaceAgentId, extra = {}) {
  return {
    id,
    name: id,
    description: '',
    projectId: PROJECT_ID,
    options: { prompt: { systemPrompt: '' }, env: { rawEnvs: {}, secretEnvs: {} }, scaling: {} },
    instanceTypeId: '',
    exportedPorts: [],
    integrationOptions: {},
    imageSource: { marketplaceAgentId },
    mcpServerIds: [],
    createdAt: SEEDED_AT,
    updatedAt: SEEDED_AT,
    ...extra,
  };
}

function mcpRecord(id, agentId, name, finalStatus) {
  return {
    id,
    name,
    description: '',
    agentId,
    projectId: PROJECT_ID,
    environmentOptions: { rawEnvs: {}, secretEnvs: {} },
    exposedPorts: [],
    scaling: {},
    instanceTypeId: '',
    imageSource: { marketplaceMcpServerId: 'mkt-mcp-webhooks' },
    tools: [{ name: 'send_webhook', description: 'Sends a webhook' }],
    allowedTools: ['send_webhook'],
    finalStatus,
    createdAt: SEEDED_AT,
    updatedAt: SEEDED_AT,
  };
}

/** A finished task of one turn: the user's question and the agent's answer. */
function finishedTask(id, contextId, question, answer = `Seeded answer to "${question}".`) {
  const user = { kind: 'message', role: 'user', messageId: `${id}-question`, parts: [{ kind: 'text', text: question }], contextId, taskId: id };
  const agent = {
    kind: 'message',
    role: 'agent',
    messageId: `${id}-answer`,
    parts: [{ kind: 'text', text: answer, metadata: { adkThought: false } }],
    contextId,
    taskId: id,
  };
  return {
    kind: 'task',
    id,
    contextId,
    status: { state: 'completed', message: agent, timestamp: SEEDED_AT },
    history: [user, agent],
    artifacts: [{ artifactId: `${id}-answer`, name: 'answer', parts: [{ kind: 'text', text: answer }] }],
  };
}

function chatRecord(id, name, agentId, anchors, lastTaskId) {
  return {
    id,
    name,
    description: '',
    logoUri: '',
    isArchived: false,
    agentId,
    projectId: PROJECT_ID,
    createdAt: SEEDED_AT,
    updatedAt: SEEDED_AT,
    messageAnchors: anchors,
    lastTaskId,
    pendingRegeneration: null,
  };
}

const longChatTurns = Array.from({ length: LONG_CHAT_TURNS }, (_, i) => i + 1);

/**
 * The chats of the session scenarios, each with the tasks its anchors name: a task's question, or
 * its question and answer.
 */
const CHATS = {
  'session-anchor-forms': {
    name: 'Anchors of every form',
    anchors: ['anchor-string', 42, { task_id: 'anchor-snake', regenerated_tasks_id: ['anchor-snake-again', 7] }],
    lastTaskId: 'anchor-snake',
    tasks: { 'anchor-string': 'First question', 42: 'Second question', 'anchor-snake': 'Third question', 'anchor-snake-again': 'Third question', 7: 'Third question' },
  },
  'session-last-task-only': {
    name: 'Only a last task',
    anchors: [],
    lastTaskId: 'last-task-only',
    tasks: { 'last-task-only': 'The only question' },
  },
  'session-long-chat': {
    name: 'A long chat',
    anchors: longChatTurns.map(longChatTaskId),
    lastTaskId: longChatTaskId(LONG_CHAT_TURNS),
    tasks: Object.fromEntries(longChatTurns.map((n) => [longChatTaskId(n), { question: longChatQuestion(n), answer: longChatAnswer(n) }])),
  },
};

export const SESSIONS_AGENT_ID = 'sessions-agent';

/** The agent of "card-foreign-host": its card names the foreign listener, not its own address. */
export const FOREIGN_HOST_AGENT_ID = 'card-foreign-host';

export function seedScenarios(platform, scenarios) {
  const { data } = platform;
  const addAgent = (agent) => {
    if (!Object.hasOwn(data.agents, agent.id)) data.agents[agent.id] = agent;
  };

  if (scenarios.has('agent-statuses')) {
    for (const status of [...AGENT_STATUSES, null]) {
      addAgent(agentRecord(statusAgentId(status), 'mkt-orlune-assistant', { fixedStatus: status, description: status ? `Seeded with ${status}` : 'Seeded without a status' }));
    }
  }
  if (scenarios.has('agent-urls')) {
    for (const urlForm of ['blank', 'query', 'slash']) {
      addAgent(agentRecord(`url-${urlForm}`, 'mkt-orlune-assistant', { fixedStatus: 'AGENT_STATUS_RUNNING', urlForm }));
    }
  }
  if (scenarios.has('mcp-statuses')) {
    const servers = [
      mcpRecord('mcp-failed', 'mcp-statuses', 'failed-mcp', 'MCP_SERVER_STATUS_FAILED'),
      mcpRecord('mcp-unknown-code', 'mcp-statuses', 'unknown-code-mcp', 'MCP_SERVER_STATUS_REBOOTING'),
      mcpRecord('mcp-no-status', 'mcp-statuses', 'no-status-mcp', null),
    ];
    for (const mcp of servers) data.mcpServers[mcp.id] ??= mcp;
    addAgent(agentRecord('mcp-statuses', 'mkt-data-integrations-bridge', { fixedStatus: 'AGENT_STATUS_RUNNING', mcpServerIds: servers.map((m) => m.id) }));
  }
  if (scenarios.has('card-foreign-host')) {
    addAgent(agentRecord(FOREIGN_HOST_AGENT_ID, 'mkt-orlune-assistant', { fixedStatus: 'AGENT_STATUS_RUNNING' }));
  }
  for (const name of REPLY_SCENARIOS) {
    if (scenarios.has(name)) addAgent(agentRecord(name, `mkt-${name}`, { fixedStatus: 'AGENT_STATUS_RUNNING' }));
  }
  for (const [id, chat] of Object.entries(CHATS)) {
    if (!scenarios.has(id)) continue;
    addAgent(agentRecord(SESSIONS_AGENT_ID, 'mkt-orlune-assistant', { fixedStatus: 'AGENT_STATUS_RUNNING' }));
    data.tasks[SESSIONS_AGENT_ID] ??= {};
    for (const [taskId, turn] of Object.entries(chat.tasks)) {
      const { question, answer } = typeof turn === 'string' ? { question: turn } : turn;
      data.tasks[SESSIONS_AGENT_ID][taskId] ??= finishedTask(taskId, id, question, answer);
    }
    data.sessions[id] ??= chatRecord(id, chat.name, SESSIONS_AGENT_ID, structuredClone(chat.anchors), chat.lastTaskId);
  }
  platform.changed();
}
