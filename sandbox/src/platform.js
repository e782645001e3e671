// The platform's records and rules: agents launched from the catalogue with their MCP servers and
// status progressions, chat sessions with their message anchors, and the agents' A2A tasks.
// Everything lives in one JSON file of the state folder.
import { randomUUID } from 'node:crypto';
import { join } from 'node:path';
import { CATALOG, PROJECT_ID, SECRETS } from './catalog.js';
import { badRequest, notFound } from './http-util.js';
import { JsonFile } from './json-file.js';

export const ACTIVE_AGENT_STATUSES = [
  'AGENT_STATUS_RUNNING',
  'AGENT_STATUS_COOLED',
  'AGENT_STATUS_ON_CREATION',
  'AGENT_STATUS_ON_LAUNCHING',
  'AGENT_STATUS_RESOURCE_ALLOCATION',
  'AGENT_STATUS_PULLING',
];

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function optionalString(value, field) {
  if (value === undefined || value === null) return '';
  if (typeof value !== 'string') throw badRequest(`${field} must be a string`);
  return value;
}

function optionalObject(value, field) {
  if (value === undefined || value === null) return {};
  if (!isObject(value)) throw badRequest(`${field} must be an object`);
  return value;
}

function optionalArray(value, field) {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw badRequest(`${field} must be a list`);
  return value;
}

/** Checks the wire form of variable maps: rawEnvs name → string, secretEnvs name → {id, version}. */
function variableMaps(value, field) {
  const maps = optionalObject(value, field);
  const rawEnvs = optionalObject(maps.rawEnvs, `${field}.rawEnvs`);
  const secretEnvs = optionalObject(maps.secretEnvs, `${field}.secretEnvs`);
  for (const [name, v] of Object.entries(rawEnvs)) {
    if (typeof v !== 'string') throw badRequest(`${field}.rawEnvs.${name} must be a string`);
  }
  for (const [name, v] of Object.entries(secretEnvs)) {
    if (!isObject(v) || typeof v.id !== 'string' || (v.version !== undefined && typeof v.version !== 'string')) {
      throw badRequest(`${field}.secretEnvs.${name} must be an object with string id and version`);
    }
    if (!SECRETS.some((s) => s.id === v.id)) throw badRequest(`${field}.secretEnvs.${name}: secret "${v.id}" not found`);
  }
  return { rawEnvs: { ...rawEnvs }, secretEnvs: structuredClone(secretEnvs) };
}

function checkRequired(declared, given, field) {
  for (const [name, variable] of Object.entries(declared?.rawEnvs ?? {})) {
    if (variable.isRequired && !given.rawEnvs[name]) throw badRequest(`${field}: variable ${name} is required`);
  }
  for (const [name, variable] of Object.entries(declared?.secretEnvs ?? {})) {
    if (variable.isRequired && !given.secretEnvs[name]?.id) throw badRequest(`${field}: secret variable ${name} is required`);
  }
}

/** The task ids of a stored anchor, which a seeded chat may keep as a string, a number or a snake_case object. */
function anchorTasks(anchor) {
  if (typeof anchor === 'string' || typeof anchor === 'number') return { taskId: String(anchor), regenerated: [] };
  if (!isObject(anchor)) return { taskId: '', regenerated: [] };
  const regenerated = anchor.regeneratedTasksId ?? anchor.regenerated_tasks_id ?? [];
  return { taskId: String(anchor.taskId ?? anchor.task_id ?? ''), regenerated: Array.isArray(regenerated) ? regenerated.map(String) : [] };
}

const anchorHas = (anchor, taskId) => {
  const { taskId: first, regenerated } = anchorTasks(anchor);
  return first === taskId || regenerated.includes(taskId);
};

/** A chat that names its only turn by lastTaskId (no anchors) gets that turn as its first anchor once it changes. */
function promoteLastTask(session) {
  if (session.messageAnchors.length === 0 && session.lastTaskId) {
    session.messageAnchors.push({ taskId: session.lastTaskId, regeneratedTasksId: [] });
  }
}

/** A list entry of the "entries-without-id" scenario: everything a record has except its id. */
const AGENT_WITHOUT_ID = {
  name: 'entry-without-id',
  description: 'A list entry that the service sent without an id',
  status: 'AGENT_STATUS_RUNNING',
  mcpServers: [],
};
const CATALOG_ENTRY_WITHOUT_ID = {
  name: 'entry-without-id',
  labelName: 'Entry without an id',
  previewDescription: 'A catalogue entry that the service sent without an id',
  category: 'chat',
  mcpServers: [],
};

function page(list, { offset, limit }) {
  return { items: list.slice(offset, offset + limit), total: list.length };
}

export class Platform {
  constructor({ stateDir, origin, launchMs, regenerateWindowMs = 120_000, scenarios = new Set(), catalog = CATALOG }) {
    this.origin = origin;
    this.scenarios = scenarios;
    this.catalog = catalog;
    this.launchMs = launchMs;
    this.regenerateWindowMs = regenerateWindowMs;
    this.file = new JsonFile(join(stateDir, 'state.json'), () => ({
      version: 1,
      agents: {},
      mcpServers: {},
      sessions: {},
      tasks: {},
    }), { delayMs: 400 });
    this.data = this.file.data;
    this.agentDeletedListeners = [];
    this.interruptUnfinishedTasks();
  }

  changed() {
    this.file.changed();
  }

  flush() {
    this.file.flush();
  }

  // A restart ends every run that was in flight: such tasks are marked failed, so a client that
  // reads or resubscribes gets a finished task instead of one that never moves again.
  interruptUnfinishedTasks() {
    for (const tasks of Object.values(this.data.tasks)) {
      for (const task of Object.values(tasks)) {
        if (task.status?.state === 'submitted' || task.status?.state === 'working') {
          const message = {
            kind: 'message',
            role: 'agent',
            messageId: randomUUID(),
            parts: [{ kind: 'text', text: 'The task was interrupted by a restart of the sandbox.' }],
            taskId: task.id,
            contextId: task.contextId,
          };
          task.status = { state: 'failed', message, timestamp: new Date().toISOString() };
          task.history = [...(task.history ?? []), message];
          this.changed();
        }
      }
    }
  }

  checkProject(projectId) {
    if (projectId !== PROJECT_ID) throw notFound(`project "${projectId}" not found`);
  }

  // ---- agents -------------------------------------------------------------------------------

  /**
   * Status from the time since creation: ON_CREATION, then ON_LAUNCHING, then RUNNING; after a
   * delete of the "agent-deletion" scenario ON_DELETION, then DELETED. A seeded agent keeps the
   * status it was given; null stands for a record without a status.
   */
  agentStatus(agent, now = Date.now()) {
    if (agent.deletedAt) return now - Date.parse(agent.deletedAt) >= this.launchMs ? 'AGENT_STATUS_DELETED' : 'AGENT_STATUS_ON_DELETION';
    if (Object.hasOwn(agent, 'fixedStatus')) return agent.fixedStatus;
    const age = now - Date.parse(agent.createdAt);
    if (age >= this.launchMs) return 'AGENT_STATUS_RUNNING';
    return age < this.launchMs * 0.3 ? 'AGENT_STATUS_ON_CREATION' : 'AGENT_STATUS_ON_LAUNCHING';
  }

  mcpStatus(mcp, now = Date.now()) {
    if (mcp.finalStatus === null) return null;
    const age = now - Date.parse(mcp.createdAt);
    if (age >= this.launchMs * 0.75) return mcp.finalStatus;
    return age < this.launchMs * 0.25 ? 'MCP_SERVER_STATUS_ON_RESOURCE_ALLOCATION' : 'MCP_SERVER_STATUS_ON_LAUNCHING';
  }

  publicUrl(agentId) {
    return `${this.origin}/agents/${agentId}`;
  }

  /** The publicUrl a record shows: the agent's address, or a seeded variant of it ("agent-urls"). */
  shownPublicUrl(agent) {
    const url = this.publicUrl(agent.id);
    if (agent.urlForm === 'blank') return '';
    if (agent.urlForm === 'query') return `${url}?tenant=sandbox`;
    if (agent.urlForm === 'slash') return `${url}/`;
    return url;
  }

  agentView(agent) {
    const now = Date.now();
    const status = this.agentStatus(agent, now);
    return {
      id: agent.id,
      name: agent.name,
      description: agent.description,
      projectId: agent.projectId,
      publicUrl: this.shownPublicUrl(agent),
      ...(status === null ? {} : { status }),
      mcpServers: agent.mcpServerIds
        .map((id) => this.data.mcpServers[id])
        .filter(Boolean)
        .map((mcp) => {
          const mcpStatus = this.mcpStatus(mcp, now);
          return { mcpServerId: mcp.id, name: mcp.name, ...(mcpStatus === null ? {} : { status: mcpStatus }) };
        }),
      options: structuredClone(agent.options),
      instanceTypeId: agent.instanceTypeId,
      exportedPorts: structuredClone(agent.exportedPorts),
      integrationOptions: structuredClone(agent.integrationOptions),
      imageSource: structuredClone(agent.imageSource),
      createdAt: agent.createdAt,
      updatedAt: agent.updatedAt,
    };
  }

  findAgent(id) {
    return Object.hasOwn(this.data.agents, id) ? this.data.agents[id] : undefined;
  }

  getAgent(id) {
    const agent = this.findAgent(id);
    if (!agent) throw notFound(`agent "${id}" not found`);
    return agent;
  }

  catalogEntry(id) {
    return this.catalog.find((entry) => entry.id === id);
  }

  catalogEntryOf(agent) {
    return this.catalogEntry(agent.imageSource?.marketplaceAgentId);
  }

  listAgents({ offset, limit, search, statuses }) {
    const needle = search.trim().toLowerCase();
    const now = Date.now();
    const list = Object.values(this.data.agents)
      .filter((a) => !needle || a.name.toLowerCase().includes(needle) || a.description.toLowerCase().includes(needle))
      // A record without a status counts as ready, so a filter by the active statuses keeps it.
      .filter((a) => statuses.length === 0 || [...statuses, null].includes(this.agentStatus(a, now)))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.id.localeCompare(b.id))
      .map((a) => this.agentView(a));
    if (this.scenarios.has('entries-without-id')) list.unshift(structuredClone(AGENT_WITHOUT_ID));
    return { data: page(list, { offset, limit }).items, total: list.length };
  }

  createAgent(body) {
    const name = optionalString(body.name, 'name').trim();
    if (!name) throw badRequest('name is required');
    if (name.length > 253) throw badRequest('name must be at most 253 characters');
    const description = optionalString(body.description, 'description');
    const options = optionalObject(body.options, 'options');
    const prompt = optionalObject(options.prompt, 'options.prompt');
    const systemPrompt = optionalString(prompt.systemPrompt, 'options.prompt.systemPrompt');
    const env = variableMaps(options.env, 'options.env');
    const scaling = optionalObject(options.scaling, 'options.scaling');
    const imageSource = optionalObject(body.imageSource, 'imageSource');
    if (typeof imageSource.marketplaceAgentId !== 'string' || !imageSource.marketplaceAgentId) {
      throw badRequest('imageSource.marketplaceAgentId is required');
    }
    const entry = this.catalogEntry(imageSource.marketplaceAgentId);
    if (!entry) throw badRequest(`imageSource.marketplaceAgentId: marketplace agent "${imageSource.marketplaceAgentId}" not found`);
    const instanceTypeId = optionalString(body.instanceTypeId, 'instanceTypeId');
    const exportedPorts = optionalArray(body.exportedPorts, 'exportedPorts');
    const integrationOptions = optionalObject(body.integrationOptions, 'integrationOptions');
    optionalArray(body.mcpServers, 'mcpServers');
    const requests = optionalArray(body.mcpServerCatalogRequests, 'mcpServerCatalogRequests');

    checkRequired(entry.environmentOptions, env, 'options.env');

    const now = new Date().toISOString();
    const agentId = randomUUID();
    const mcpServers = requests.map((request, i) => {
      const field = `mcpServerCatalogRequests[${i}]`;
      if (!isObject(request)) throw badRequest(`${field} must be an object`);
      const source = optionalObject(request.imageSource, `${field}.imageSource`);
      const catalogMcp = entry.mcpServers.find((m) => m.id === source.marketplaceMcpServerId);
      if (!catalogMcp) {
        throw badRequest(`${field}.imageSource.marketplaceMcpServerId: "${source.marketplaceMcpServerId}" is not an MCP server of "${entry.id}"`);
      }
      if (request.projectId !== undefined && request.projectId !== PROJECT_ID) {
        throw badRequest(`${field}.projectId must be the project of the agent`);
      }
      const mcpEnv = variableMaps(request.environmentOptions, `${field}.environmentOptions`);
      checkRequired(catalogMcp.environmentOptions, mcpEnv, `${field}.environmentOptions`);
      const allowedTools = optionalArray(request.allowedTools, `${field}.allowedTools`);
      if (allowedTools.some((t) => typeof t !== 'string')) throw badRequest(`${field}.allowedTools must hold strings`);
      const mcpName = optionalString(request.name, `${field}.name`) || catalogMcp.name;
      // Raw variables the request left out are shown with their catalogue record; given ones as strings.
      const rawEnvs = {};
      for (const [k, declared] of Object.entries(catalogMcp.environmentOptions?.rawEnvs ?? {})) {
        if (!(k in mcpEnv.rawEnvs)) rawEnvs[k] = structuredClone(declared);
      }
      Object.assign(rawEnvs, mcpEnv.rawEnvs);
      return {
        id: randomUUID(),
        name: mcpName,
        description: optionalString(request.description, `${field}.description`),
        agentId,
        projectId: PROJECT_ID,
        environmentOptions: { rawEnvs, secretEnvs: mcpEnv.secretEnvs },
        exposedPorts: structuredClone(optionalArray(request.exposedPorts, `${field}.exposedPorts`)),
        scaling: structuredClone(optionalObject(request.scaling, `${field}.scaling`)),
        instanceTypeId: optionalString(request.instanceTypeId, `${field}.instanceTypeId`),
        imageSource: { marketplaceMcpServerId: catalogMcp.id },
        tools: structuredClone(catalogMcp.tools),
        allowedTools: [...allowedTools],
        finalStatus: catalogMcp.finalStatus,
        createdAt: now,
        updatedAt: now,
      };
    });

    const agent = {
      id: agentId,
      name,
      description,
      projectId: PROJECT_ID,
      options: { prompt: { systemPrompt }, env, scaling: structuredClone(scaling) },
      instanceTypeId,
      exportedPorts: structuredClone(exportedPorts),
      integrationOptions: structuredClone(integrationOptions),
      imageSource: { marketplaceAgentId: entry.id },
      mcpServerIds: mcpServers.map((m) => m.id),
      createdAt: now,
      updatedAt: now,
    };
    this.data.agents[agentId] = agent;
    for (const mcp of mcpServers) this.data.mcpServers[mcp.id] = mcp;
    this.changed();
    return agentId;
  }

  deleteAgent(id) {
    const agent = this.getAgent(id);
    if (this.scenarios.has('agent-deletion')) {
      // The record stays and reads ON_DELETION, then DELETED; its agent stops answering at once.
      agent.deletedAt ??= new Date().toISOString();
      agent.updatedAt = new Date().toISOString();
      this.changed();
      for (const listener of this.agentDeletedListeners) listener(id);
      return;
    }
    for (const mcpId of agent.mcpServerIds) delete this.data.mcpServers[mcpId];
    for (const [sid, session] of Object.entries(this.data.sessions)) {
      if (session.agentId === id) delete this.data.sessions[sid];
    }
    delete this.data.tasks[id];
    delete this.data.agents[id];
    this.changed();
    for (const listener of this.agentDeletedListeners) listener(id);
  }

  onAgentDeleted(listener) {
    this.agentDeletedListeners.push(listener);
  }

  // ---- MCP servers --------------------------------------------------------------------------

  getMcpServer(id) {
    const mcp = Object.hasOwn(this.data.mcpServers, id) ? this.data.mcpServers[id] : undefined;
    if (!mcp) throw notFound(`MCP server "${id}" not found`);
    const status = this.mcpStatus(mcp);
    return {
      id: mcp.id,
      name: mcp.name,
      description: mcp.description,
      agentId: mcp.agentId,
      projectId: mcp.projectId,
      ...(status === null ? {} : { status }),
      environmentOptions: structuredClone(mcp.environmentOptions),
      exposedPorts: structuredClone(mcp.exposedPorts),
      scaling: structuredClone(mcp.scaling),
      instanceTypeId: mcp.instanceTypeId,
      imageSource: structuredClone(mcp.imageSource),
      tools: structuredClone(mcp.tools),
      allowedTools: [...mcp.allowedTools],
      createdAt: mcp.createdAt,
      updatedAt: mcp.updatedAt,
    };
  }

  // ---- catalogue ----------------------------------------------------------------------------

  listCatalog({ offset, limit, name }) {
    const needle = name.trim().toLowerCase();
    const list = this.catalog.filter(
      (e) => !needle || e.name.toLowerCase().includes(needle) || (e.labelName ?? '').toLowerCase().includes(needle),
    );
    if (this.scenarios.has('entries-without-id') && !needle) list.unshift(CATALOG_ENTRY_WITHOUT_ID);
    const { items, total } = page(list, { offset, limit });
    return { data: items, total };
  }

  // ---- sessions -----------------------------------------------------------------------------

  sessionView(session) {
    const { pendingRegeneration: _internal, ...view } = session;
    return structuredClone(view);
  }

  getSession(id) {
    const session = Object.hasOwn(this.data.sessions, id) ? this.data.sessions[id] : undefined;
    if (!session) throw notFound(`session "${id}" not found`);
    return session;
  }

  listSessions({ offset, limit, agentId, search }) {
    const needle = search.trim().toLowerCase();
    const list = Object.values(this.data.sessions)
      .filter((s) => !agentId || s.agentId === agentId)
      .filter((s) => !needle || s.name.toLowerCase().includes(needle))
      .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt) || a.id.localeCompare(b.id));
    const { items, total } = page(list, { offset, limit });
    return { items: items.map((s) => this.sessionView(s)), total };
  }

  createSession(body) {
    const agentId = optionalString(body.agentId, 'agentId');
    if (!agentId) throw badRequest('agentId is required');
    if (!this.findAgent(agentId)) throw badRequest(`agentId: agent "${agentId}" not found`);
    const now = new Date().toISOString();
    const session = {
      id: randomUUID(),
      name: optionalString(body.name, 'name'),
      description: optionalString(body.description, 'description'),
      logoUri: optionalString(body.logoUri, 'logoUri'),
      isArchived: false,
      agentId,
      projectId: PROJECT_ID,
      createdAt: now,
      updatedAt: now,
      messageAnchors: [],
      lastTaskId: '',
      pendingRegeneration: null,
    };
    this.data.sessions[session.id] = session;
    this.changed();
    return this.sessionView(session);
  }

  updateSession(id, body) {
    const session = this.getSession(id);
    const patch = {};
    for (const field of ['name', 'description', 'logoUri']) {
      if (body[field] !== undefined) patch[field] = optionalString(body[field], field);
    }
    if (body.isArchived !== undefined) {
      if (typeof body.isArchived !== 'boolean') throw badRequest('isArchived must be a boolean');
      patch.isArchived = body.isArchived;
    }
    Object.assign(session, patch, { updatedAt: new Date().toISOString() });
    this.changed();
    return this.sessionView(session);
  }

  deleteSession(id) {
    this.getSession(id);
    delete this.data.sessions[id];
    this.changed();
  }

  /**
   * Records the task of a turn: a new message anchor, or one more regenerated task of the turn a
   * regenerate request named, when this is the report that request waits for (see
   * answersRegeneratedTurn). Any other new task ends a waiting regeneration, and so does its expiry.
   * A task that is already known changes nothing.
   */
  addSessionTask(id, body) {
    const session = this.getSession(id);
    let taskId = body.taskId;
    if (typeof taskId === 'number' && Number.isFinite(taskId)) taskId = String(taskId);
    if (typeof taskId !== 'string' || !taskId.trim()) throw badRequest('taskId is required');
    taskId = taskId.trim();
    promoteLastTask(session);
    const known = session.messageAnchors.some((a) => anchorHas(a, taskId));
    if (!known) {
      const pending = this.liveRegeneration(session);
      if (pending && this.answersRegeneratedTurn(session, pending, taskId)) {
        const { taskId: first, regenerated } = anchorTasks(session.messageAnchors[pending.turn]);
        session.messageAnchors[pending.turn] = { taskId: first, regeneratedTasksId: [...regenerated, taskId] };
      } else {
        session.messageAnchors.push({ taskId, regeneratedTasksId: [] });
      }
      session.pendingRegeneration = null;
      session.lastTaskId = taskId;
      session.updatedAt = new Date().toISOString();
      this.changed();
    }
    return this.sessionView(session);
  }

  /** Announces that the turn whose task (first or regenerated) is taskId is answered again. */
  regenerateSessionTask(id, taskId) {
    const session = this.getSession(id);
    promoteLastTask(session);
    const turn = session.messageAnchors.findIndex((a) => anchorHas(a, taskId));
    if (turn < 0) throw notFound(`task "${taskId}" is not a turn of session "${id}"`);
    session.pendingRegeneration = { turn, taskId, expiresAt: Date.now() + this.regenerateWindowMs };
    session.updatedAt = new Date().toISOString();
    this.changed();
    return this.sessionView(session);
  }

  liveRegeneration(session) {
    const pending = session.pendingRegeneration;
    if (!isObject(pending) || !Number.isInteger(pending.turn) || !session.messageAnchors[pending.turn]) return null;
    return pending.expiresAt > Date.now() ? pending : null;
  }

  /**
   * A regenerated answer is a new task of the session's agent in the chat's context that answers
   * the same user text as the task the regenerate request named.
   */
  answersRegeneratedTurn(session, pending, taskId) {
    const reported = this.getTask(session.agentId, taskId);
    const regenerated = this.getTask(session.agentId, pending.taskId);
    if (!reported || !regenerated || reported.contextId !== session.id) return false;
    const question = (task) => {
      const first = (task.history ?? []).find((m) => m.role === 'user');
      return first ? (first.parts ?? []).filter((p) => p.kind === 'text').map((p) => p.text).join('') : undefined;
    };
    const asked = question(regenerated);
    return asked !== undefined && question(reported) === asked;
  }

  // ---- tasks of the agents --------------------------------------------------------------------

  getTask(agentId, taskId) {
    const tasks = this.data.tasks[agentId];
    return tasks && Object.hasOwn(tasks, taskId) ? structuredClone(tasks[taskId]) : undefined;
  }

  putTask(agentId, task) {
    if (!this.findAgent(agentId)) return;
    this.data.tasks[agentId] ??= {};
    this.data.tasks[agentId][task.id] = structuredClone(task);
    this.changed();
  }
}
