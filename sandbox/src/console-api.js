// The console API under "/u-api": the home page of the bff-console service, the agents service
// (agents, marketplace, MCP servers, chat sessions) and the secrets service.
import express from 'express';
import { CUSTOMER_ID, PLATFORM, PROJECT_ID, SECRETS, catalogDetail, catalogSummary } from './catalog.js';
import { DEMO_USER } from './identity.js';
import { handler, intParam, jsonBody, notFound, pageParams, queryOf, requireObjectBody, badRequest } from './http-util.js';

const SECRETS_CREATED_AT = '2025-01-15T09:30:00.000Z';

const camelKey = (key) => key.replace(/_([a-z0-9])/gi, (_m, c) => c.toUpperCase());

function camelCaseKeys(value) {
  if (Array.isArray(value)) return value.map(camelCaseKeys);
  if (value === null || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value).map(([k, v]) => [camelKey(k), camelCaseKeys(v)]));
}

function homePage() {
  return {
    last_project_id: PROJECT_ID,
    last_customer_id: CUSTOMER_ID,
    last_platform: PLATFORM,
    user: {
      user_id: DEMO_USER.sub,
      display_name: DEMO_USER.name,
      email: DEMO_USER.email,
    },
    projects: [{ project_id: PROJECT_ID, customer_id: CUSTOMER_ID, display_name: 'Sandbox project', platform: PLATFORM }],
  };
}

/** The home page as the scenarios want it: an HTML page, a list, no project, camelCase keys. */
function sendHomePage(res, scenarios) {
  const home = homePage();
  if (scenarios.has('home-html')) {
    res.type('html').send('<!DOCTYPE html>\n<html lang="en"><head><title>Console</title></head><body><div id="root"></div></body></html>\n');
  } else if (scenarios.has('home-list')) {
    res.json([home]);
  } else if (scenarios.has('home-no-project')) {
    const { last_project_id: _dropped, ...rest } = home;
    res.json(rest);
  } else if (scenarios.has('home-camel-case')) {
    res.json(camelCaseKeys(home));
  } else {
    res.json(home);
  }
}

export function createConsoleApi({ platform, origin, scenarios = new Set() }) {
  const api = express.Router();
  api.use(jsonBody());

  // ---- bff-console ---------------------------------------------------------------------------
  api.get(
    '/bff-console/v1/me/home-page',
    handler((_req, res) => sendHomePage(res, scenarios)),
  );

  // ---- agents service ------------------------------------------------------------------------
  const agents = express.Router({ mergeParams: true });
  api.use('/ai-agents/v1/:projectId', (req, _res, next) => {
    try {
      platform.checkProject(req.params.projectId);
      next();
    } catch (err) {
      next(err);
    }
  }, agents);

  agents.get(
    '/agents',
    handler((req, res) => {
      const query = queryOf(req);
      const statuses = query.getAll('statuses').flatMap((s) => s.split(',')).map((s) => s.trim()).filter(Boolean);
      const listed = platform.listAgents({ ...pageParams(query), search: query.get('search') ?? '', statuses });
      if (scenarios.has('agents-empty-200')) return res.status(200).end();
      if (scenarios.has('agents-text-200')) return res.type('text').send('OK: agents service is warming up');
      res.json(listed);
    }),
  );

  agents.post(
    '/agents',
    handler((req, res) => {
      const agentId = platform.createAgent(requireObjectBody(req));
      res.json({ agentId });
    }),
  );

  agents.get(
    '/agents/:agentId',
    handler((req, res) => {
      res.json({ agent: platform.agentView(platform.getAgent(req.params.agentId)) });
    }),
  );

  agents.delete(
    '/agents/:agentId',
    handler((req, res) => {
      platform.deleteAgent(req.params.agentId);
      res.json({});
    }),
  );

  agents.get(
    '/marketplace/agents',
    handler((req, res) => {
      const query = queryOf(req);
      const { data, total } = platform.listCatalog({ ...pageParams(query), name: query.get('name') ?? '' });
      res.json({ data: data.map((e) => catalogSummary(e, origin)), total });
    }),
  );

  agents.get(
    '/marketplace/agents/:id',
    handler((req, res) => {
      const entry = platform.catalogEntry(req.params.id);
      if (!entry) throw notFound(`marketplace agent "${req.params.id}" not found`);
      res.json({ predefinedAgent: catalogDetail(entry, origin) });
    }),
  );

  agents.get(
    '/mcpServers/:id',
    handler((req, res) => {
      res.json({ mcpServer: platform.getMcpServer(req.params.id) });
    }),
  );

  agents.get(
    '/orlune/sessions',
    handler((req, res) => {
      const query = queryOf(req);
      res.json(
        platform.listSessions({ ...pageParams(query), agentId: query.get('agentId') ?? '', search: query.get('search') ?? '' }),
      );
    }),
  );

  agents.post(
    '/orlune/sessions',
    handler((req, res) => {
      res.json({ session: platform.createSession(requireObjectBody(req)) });
    }),
  );

  agents.get(
    '/orlune/sessions/:id',
    handler((req, res) => {
      res.json({ session: platform.sessionView(platform.getSession(req.params.id)) });
    }),
  );

  agents.patch(
    '/orlune/sessions/:id',
    handler((req, res) => {
      res.json({ session: platform.updateSession(req.params.id, requireObjectBody(req)) });
    }),
  );

  agents.delete(
    '/orlune/sessions/:id',
    handler((req, res) => {
      platform.deleteSession(req.params.id);
      res.json({});
    }),
  );

  agents.post(
    '/orlune/sessions/:id/tasks',
    handler((req, res) => {
      const body = requireObjectBody(req);
      res.json({ session: platform.addSessionTask(req.params.id, body) });
    }),
  );

  agents.post(
    '/orlune/sessions/:id/tasks/:taskId/regenerate',
    handler((req, res) => {
      if (req.body !== undefined && (req.body === null || typeof req.body !== 'object' || Array.isArray(req.body))) {
        throw badRequest('request body must be a JSON object');
      }
      res.json({ session: platform.regenerateSessionTask(req.params.id, req.params.taskId) });
    }),
  );

  // ---- secrets service -----------------------------------------------------------------------
  api.get(
    ['/scsm/v2/secret', '/scsm/v2/secret/'],
    handler((req, res) => {
      const query = queryOf(req);
      const projectId = (query.get('projectId') ?? '').trim();
      if (!projectId) throw badRequest('projectId is required');
      intParam(query, 'depth', -1, { min: -1, max: 100 });
      platform.checkProject(projectId);
      res.json({
        secrets: SECRETS.map((s) => ({
          id: s.id,
          name: s.name,
          description: s.description,
          projectId: PROJECT_ID,
          createdAt: SECRETS_CREATED_AT,
          ...(s.primary ? { primary: { ...s.primary, secretId: s.id, createdAt: SECRETS_CREATED_AT } } : {}),
        })),
      });
    }),
  );

  return api;
}
