// The session service of the console API: one session per chat, scoped by the current project.
import { agentsClient, getProjectContext, projectPath, type RestClientInstance } from '../rest';
import { isRecord, parseSessionRecord, type SessionRecord } from './records';

export interface SearchSessionsParams {
  offset: number;
  limit: number;
  agentId?: string | undefined;
  search?: string | undefined;
}

export interface SessionPage {
  items: SessionRecord[];
  total: number;
}

export interface SessionUpdate {
  name: string;
  description: string;
  logoUri: string;
  isArchived: boolean;
}

export interface SessionService {
  searchSessions(params: SearchSessionsParams, signal?: AbortSignal): Promise<SessionPage>;
  /** The new session, or nothing when the service answered without one. */
  createSession(input: { name: string; agentId: string }): Promise<SessionRecord | undefined>;
  /** The session, or nothing when the service answered without one. */
  getSession(id: string, signal?: AbortSignal): Promise<SessionRecord | undefined>;
  updateSession(id: string, update: SessionUpdate): Promise<unknown>;
  deleteSession(id: string): Promise<void>;
  addSessionTask(sessionId: string, taskId: string): Promise<void>;
  regenerateSessionTask(sessionId: string, taskId: string): Promise<unknown>;
}

export interface SessionServiceOptions {
  /** The agents client of the console API. */
  client?: RestClientInstance;
  /** The current project id, read before every call. */
  readProjectId?: (signal?: AbortSignal) => Promise<string>;
}

async function currentProjectId(): Promise<string> {
  return (await getProjectContext()).lastProjectId;
}

function sessionOf(data: unknown): SessionRecord | undefined {
  return isRecord(data) ? parseSessionRecord(data.session) : undefined;
}

function segment(value: string): string {
  return encodeURIComponent(value);
}

export function createSessionService(options: SessionServiceOptions = {}): SessionService {
  const client = options.client ?? agentsClient;
  const readProjectId = options.readProjectId ?? currentProjectId;
  const signalOption = (signal: AbortSignal | undefined) => (signal ? { signal } : {});

  /** The project-scoped path of an operation; a missing project fails under its name. */
  async function path(operation: string, rest: string, signal?: AbortSignal): Promise<string> {
    return projectPath(operation, await readProjectId(signal), rest);
  }

  return {
    async searchSessions({ offset, limit, agentId, search }, signal) {
      const url = await path('searchSessions', '/orlune/sessions', signal);
      const params: Record<string, unknown> = { offset, limit };
      if (agentId) params.agentId = agentId;
      if (search !== undefined && search.trim() !== '') params.search = search;
      const { data } = await client.get({ url, params, ...signalOption(signal) });
      const items = isRecord(data) && Array.isArray(data.items) ? data.items : [];
      const sessions = items.flatMap((item) => {
        const session = parseSessionRecord(item);
        return session ? [session] : [];
      });
      const total =
        isRecord(data) && typeof data.total === 'number' && Number.isFinite(data.total)
          ? Math.max(0, Math.trunc(data.total))
          : sessions.length;
      return { items: sessions, total };
    },

    async createSession({ name, agentId }) {
      const url = await path('createSession', '/orlune/sessions');
      const { data } = await client.post({
        url,
        body: { name, description: '', agentId, logoUri: '' },
      });
      return sessionOf(data);
    },

    async getSession(id, signal) {
      const url = await path('getSession', `/orlune/sessions/${segment(id)}`, signal);
      const { data } = await client.get({ url, ...signalOption(signal) });
      return sessionOf(data);
    },

    async updateSession(id, update) {
      const url = await path('updateSession', `/orlune/sessions/${segment(id)}`);
      const { data } = await client.patch({ url, body: update });
      return data;
    },

    async deleteSession(id) {
      const url = await path('deleteSession', `/orlune/sessions/${segment(id)}`);
      await client.delete({ url });
    },

    async addSessionTask(sessionId, taskId) {
      const url = await path('addSessionTask', `/orlune/sessions/${segment(sessionId)}/tasks`);
      await client.post({ url, body: { taskId } });
    },

    async regenerateSessionTask(sessionId, taskId) {
      const url = await path(
        'regenerateSessionTask',
        `/orlune/sessions/${segment(sessionId)}/tasks/${segment(taskId)}/regenerate`,
      );
      const { data } = await client.post({ url, body: {} });
      return data;
    },
  };
}

/** The page's session service over the console API's agents client. */
export const sessionService: SessionService = createSessionService();
