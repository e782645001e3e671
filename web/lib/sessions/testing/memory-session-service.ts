// An in-memory session service for tests: it keeps its sessions in a list, records every call,
// and lets a test decide how `addSessionTask` answers. The real service is proven against the
// sandbox in session-service.sandbox.test.ts.
import type { SessionRecord } from '../records';
import type { SessionService } from '../session-service';

export type SessionServiceCall = [string, ...unknown[]];

export interface MemorySessionService {
  service: SessionService;
  /** Every call in order: its operation's name and its arguments. */
  calls: SessionServiceCall[];
  /** How `addSessionTask` answers from now on (at once, by default). */
  answerAddSessionTask(answer: (sessionId: string, taskId: string) => Promise<void>): void;
}

/** A session created from `input`, as the service answers `createSession`. */
function createdSession(id: string, input: { name: string; agentId: string }): SessionRecord {
  return {
    id,
    name: input.name,
    description: '',
    logoUri: '',
    isArchived: false,
    agentId: input.agentId,
    createdAt: '',
    updatedAt: '',
    messageAnchors: [],
  };
}

export function memorySessionService(sessions: SessionRecord[] = []): MemorySessionService {
  const calls: SessionServiceCall[] = [];
  let addSessionTask: (sessionId: string, taskId: string) => Promise<void> = async () => undefined;
  const service: SessionService = {
    async searchSessions(params) {
      calls.push(['searchSessions', params]);
      const matching = sessions.filter((s) => !params.agentId || s.agentId === params.agentId);
      return {
        items: matching.slice(params.offset, params.offset + params.limit),
        total: matching.length,
      };
    },
    async createSession(input) {
      calls.push(['createSession', input]);
      const created = createdSession(`s${sessions.length + 1}`, input);
      sessions.push(created);
      return created;
    },
    async getSession(id) {
      calls.push(['getSession', id]);
      return sessions.find((s) => s.id === id);
    },
    async updateSession(id, update) {
      calls.push(['updateSession', id, update]);
      return {};
    },
    async deleteSession(id) {
      calls.push(['deleteSession', id]);
    },
    addSessionTask(id, taskId) {
      calls.push(['addSessionTask', id, taskId]);
      return addSessionTask(id, taskId);
    },
    async regenerateSessionTask(id, taskId) {
      calls.push(['regenerateSessionTask', id, taskId]);
      return {};
    },
  };
  return {
    service,
    calls,
    answerAddSessionTask(answer) {
      addSessionTask = answer;
    },
  };
}
