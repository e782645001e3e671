// Hosting of the launched agents: each running agent is an A2A 0.3 server at its public address
// "/agents/<id>", with its card at ".well-known/agent.json", the JSON-RPC binding at the address
// itself and the HTTP+JSON binding under "/v1/". Every request needs the user's bearer token.
import express from 'express';
import { DefaultRequestHandler, A2AError } from '@a2a-js/sdk/server';
import { agentCardHandler, jsonRpcHandler, restHandler } from '@a2a-js/sdk/server/express';
import { SandboxExecutor } from './behaviours.js';
import { BLOCKING_ONLY, NESTED_MARKER, nestedJsonText } from './scenario-behaviours.js';
import { applyPartExtras, keepPartExtras, recordRestResult, restRequestExtras } from './rest-parts.js';
import { requireToken, sendError } from './http-util.js';
import { FOREIGN_HOST_AGENT_ID } from './scenario-seeds.js';

/** Tasks of one agent, kept in the platform's state file (without their history when asked to). */
class StateTaskStore {
  constructor(platform, agentId, { keepHistory = true } = {}) {
    this.platform = platform;
    this.agentId = agentId;
    this.keepHistory = keepHistory;
  }

  async load(taskId) {
    return this.platform.getTask(this.agentId, taskId);
  }

  async save(task) {
    this.platform.putTask(this.agentId, this.keepHistory ? task : { ...task, history: [] });
  }
}

/** Statuses whose agents answer: the ready ones, and a record without a status. */
const SERVING_STATUSES = [null, 'AGENT_STATUS_RUNNING', 'AGENT_STATUS_COOLED'];

/**
 * Reading a task without historyLength gives its whole history (the library would give none).
 * The send parameters' own `metadata` (where a client puts the chat history) does not reach the
 * executor through the library, so it is kept here by message id for the run that message starts.
 * Results and events are also recorded for the HTTP+JSON answers (see rest-parts.js).
 */
class SandboxRequestHandler extends DefaultRequestHandler {
  constructor(card, taskStore, executor, extendedCard) {
    super(card, taskStore, executor, undefined, undefined, undefined, extendedCard);
    this.sendMetadata = executor.sendMetadata;
  }

  async sendMessage(params, context) {
    const id = this.keepSendMetadata(params);
    try {
      const result = await super.sendMessage(params, context);
      recordRestResult(result);
      return result;
    } finally {
      this.sendMetadata.delete(id);
    }
  }

  async *sendMessageStream(params, context) {
    const id = this.keepSendMetadata(params);
    try {
      for await (const event of super.sendMessageStream(params, context)) {
        recordRestResult(event);
        yield event;
      }
    } finally {
      this.sendMetadata.delete(id);
    }
  }

  async *resubscribe(params, context) {
    for await (const event of super.resubscribe(params, context)) {
      recordRestResult(event);
      yield event;
    }
  }

  async cancelTask(params, context) {
    const task = await super.cancelTask(params, context);
    recordRestResult(task);
    return task;
  }

  keepSendMetadata(params) {
    applyPartExtras(params?.message, restRequestExtras());
    const id = params?.message?.messageId;
    const metadata = params?.metadata;
    if (typeof id === 'string' && metadata && typeof metadata === 'object' && !Array.isArray(metadata)) {
      this.sendMetadata.set(id, metadata);
    }
    return id;
  }

  async getTask(params, context) {
    let task;
    if (params.historyLength === undefined || params.historyLength === null) {
      task = await this.taskStore.load(params.id, context);
      if (!task) throw A2AError.taskNotFound(params.id);
    } else {
      task = await super.getTask(params, context);
    }
    recordRestResult(task);
    return task;
  }
}

/**
 * "reply-unterminated": an event stream's body ends right after the last event's data line, without
 * the blank line (or any line break) that would close it. Line breaks at the end of each write
 * are held back until more of the body follows, and dropped when it ends.
 */
function endEventStreamsWithoutLineBreak(res) {
  const write = res.write.bind(res);
  const end = res.end.bind(res);
  let held = '';
  const isEventStream = () => String(res.getHeader('content-type') ?? '').startsWith('text/event-stream');
  res.write = (chunk, ...rest) => {
    if (!isEventStream() || chunk === undefined || chunk === null) return write(chunk, ...rest);
    const text = held + (typeof chunk === 'string' ? chunk : Buffer.from(chunk).toString('utf8'));
    const body = text.replace(/[\r\n]+$/, '');
    held = text.slice(body.length);
    if (body !== '') return write(body, ...rest);
    rest.find((arg) => typeof arg === 'function')?.();
    return true;
  };
  res.end = (chunk, ...rest) => {
    if (typeof chunk === 'function' || chunk === undefined || chunk === null || !isEventStream()) {
      return end(chunk, ...rest);
    }
    res.write(chunk);
    return end(...rest.filter((arg) => typeof arg === 'function'));
  };
}

/**
 * "reply-malformed-tool": the marker string in an outgoing event becomes a value nested
 * NESTED_DEPTH objects deep, which the library's JSON.stringify could not have written.
 */
function nestValuesInEventStreams(res) {
  const write = res.write.bind(res);
  const quoted = JSON.stringify(NESTED_MARKER);
  const isEventStream = () => String(res.getHeader('content-type') ?? '').startsWith('text/event-stream');
  res.write = (chunk, ...rest) => {
    if (!isEventStream() || chunk === undefined || chunk === null) return write(chunk, ...rest);
    const text = typeof chunk === 'string' ? chunk : Buffer.from(chunk).toString('utf8');
    return text.includes(quoted) ? write(text.replaceAll(quoted, nestedJsonText()), ...rest) : write(chunk, ...rest);
  };
}

const SKILLS = {
  assistant: { name: 'Answer questions', description: 'Thinks aloud, calls a tool and answers in Markdown.', tags: ['chat', 'markdown', 'tools'] },
  'no-streaming': { name: 'Write a report', description: 'Answers with one finished report.', tags: ['report'] },
  failing: { name: 'Sync CRM records', description: 'Fetches records from a CRM that is unreachable in the sandbox.', tags: ['crm'] },
  approval: { name: 'Operate workloads', description: 'Restarts workloads after the user approves.', tags: ['operations', 'approval'] },
  slow: { name: 'Research', description: 'Researches a topic at length.', tags: ['research'] },
};

const scenarioSkill = (behaviour) => ({ name: behaviour, description: `Plays the sandbox scenario "${behaviour}".`, tags: ['scenario'] });

/**
 * The agent's card. Scenarios change where it points: HTTP+JSON first ("card-http-json"), an
 * internal host that clients must replace by the public address ("card-internal-host"), the
 * foreign listener for the agent of "card-foreign-host".
 */
function cardEndpoint(agent, publicUrl, scenarios, foreignOrigin) {
  if (agent.id === FOREIGN_HOST_AGENT_ID && foreignOrigin) return `${foreignOrigin}/agents/${agent.id}`;
  if (scenarios.has('card-internal-host')) return `https://a2a.internal.sandbox.example/agents/${agent.id}`;
  return publicUrl;
}

function agentCard(agent, entry, publicUrl, origin, scenarios, foreignOrigin) {
  const behaviour = entry.behaviour;
  const endpoint = cardEndpoint(agent, publicUrl, scenarios, foreignOrigin);
  const httpJsonFirst = scenarios.has('card-http-json');
  const interfaces = [
    { url: endpoint, transport: 'JSONRPC' },
    { url: endpoint, transport: 'HTTP+JSON' },
  ];
  return {
    protocolVersion: '0.3.0',
    name: agent.name,
    description: agent.description || entry.previewDescription,
    url: endpoint,
    preferredTransport: httpJsonFirst ? 'HTTP+JSON' : 'JSONRPC',
    additionalInterfaces: httpJsonFirst ? interfaces.reverse() : interfaces,
    version: '1.0.0',
    provider: { organization: 'Orlune sandbox', url: origin },
    capabilities: { streaming: !BLOCKING_ONLY.has(behaviour), pushNotifications: false, stateTransitionHistory: true },
    securitySchemes: { bearer: { type: 'http', scheme: 'bearer', description: 'Access token of the identity service' } },
    security: [{ bearer: [] }],
    defaultInputModes: ['text/plain', 'image/*', 'application/octet-stream'],
    defaultOutputModes: ['text/plain', 'text/markdown'],
    skills: [{ id: behaviour, ...(SKILLS[behaviour] ?? scenarioSkill(behaviour)), examples: ['Hello!'] }],
    supportsAuthenticatedExtendedCard: false,
  };
}

/**
 * "card-extended": the card at the well-known path is a reduced public one (no streaming, one
 * skill less) that points to the extended card, which the agent gives to a signed-in caller
 * through agent/getAuthenticatedExtendedCard and GET /v1/card.
 */
function cardPair(card, scenarios) {
  if (!scenarios.has('card-extended')) return { publicCard: card, extendedCard: undefined };
  const extendedCard = {
    ...card,
    description: `${card.description} (extended card)`,
    skills: [...card.skills, { id: 'extended-only', name: 'Signed-in extras', description: 'Listed on the extended card only.', tags: ['extended'], examples: [] }],
    supportsAuthenticatedExtendedCard: true,
  };
  const publicCard = {
    ...card,
    description: `${card.description} (public card; the extended card has more)`,
    capabilities: { ...card.capabilities, streaming: false },
    supportsAuthenticatedExtendedCard: true,
  };
  return { publicCard, extendedCard };
}

export function createAgentsHost({ platform, verifyAccessToken, origin, slowMs, scenarios = new Set(), foreignOrigin }) {
  const hosts = new Map();

  platform.onAgentDeleted((agentId) => {
    hosts.get(agentId)?.executor.stopAll();
    hosts.delete(agentId);
  });

  function hostFor(agent) {
    let host = hosts.get(agent.id);
    if (host) return host;
    const entry = platform.catalogEntryOf(agent);
    const { publicCard, extendedCard } = cardPair(agentCard(agent, entry, platform.publicUrl(agent.id), origin, scenarios, foreignOrigin), scenarios);
    const executor = new SandboxExecutor({
      behaviour: entry.behaviour,
      artifactMode: entry.artifactMode ?? 'cumulative',
      agentName: entry.labelName || agent.name,
      slowMs,
    });
    const store = new StateTaskStore(platform, agent.id, { keepHistory: entry.behaviour !== 'reply-empty-history' });
    // The library checks capabilities against its own card: with an extended card, that is the one.
    const requestHandler = new SandboxRequestHandler(extendedCard ?? publicCard, store, executor, extendedCard && (async () => extendedCard));
    const userBuilder = async (req) => ({ isAuthenticated: true, userName: req.identity.accountId });
    const router = express.Router();
    const cardRoute = agentCardHandler({ agentCardProvider: async () => publicCard });
    router.use('/.well-known/agent.json', cardRoute);
    router.use('/.well-known/agent-card.json', cardRoute);
    const rest = keepPartExtras(restHandler({ requestHandler, userBuilder }));
    const rpc = jsonRpcHandler({ requestHandler, userBuilder });
    // Bodies are read here, before the library's own parser (which stops at 100 kB, too small for
    // attachments); a malformed body is answered in the error form of the binding it was sent to.
    const parseJson = express.json({ limit: '25mb' });
    router.use((req, res, next) => {
      if (entry.behaviour === 'reply-unterminated') endEventStreamsWithoutLineBreak(res);
      if (entry.behaviour === 'reply-malformed-tool') nestValuesInEventStreams(res);
      const isRest = req.path.startsWith('/v1/');
      parseJson(req, res, (err) => {
        if (err) {
          const status = err.status === 413 ? 413 : 400;
          const message = status === 413 ? 'Request body too large.' : 'Invalid JSON payload.';
          const code = status === 413 ? -32600 : -32700;
          res.status(status).json(isRest ? { code, message } : { jsonrpc: '2.0', id: null, error: { code, message } });
          return;
        }
        if (isRest) return rest(req, res, next);
        // The library reads message.messageId and message.parts without checking them; a send
        // without a proper message is answered as invalid params, not as an internal error.
        const body = req.body;
        const sends = body && (body.method === 'message/send' || body.method === 'message/stream');
        const message = body?.params?.message;
        if (sends && (!message || typeof message !== 'object' || typeof message.messageId !== 'string' || !Array.isArray(message.parts))) {
          res.json({ jsonrpc: '2.0', id: body.id ?? null, error: { code: -32602, message: 'Invalid params: message with messageId and parts is required.' } });
          return;
        }
        rpc(req, res, next);
      });
    });
    host = { router, executor };
    hosts.set(agent.id, host);
    return host;
  }

  const router = express.Router();
  const auth = requireToken(verifyAccessToken);
  router.use('/:agentId', auth, (req, res, next) => {
    const agent = platform.findAgent(req.params.agentId);
    if (!agent) return sendError(res, 404, `agent "${req.params.agentId}" not found`);
    const status = platform.agentStatus(agent);
    if (!SERVING_STATUSES.includes(status)) return sendError(res, 503, `agent is not running (${status})`);
    hostFor(agent).router(req, res, next);
  });
  return router;
}
