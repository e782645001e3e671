import { describe, expect, it } from 'vitest';
import { RestClientFactory } from '../rest';
import { createSessionService, type SessionService } from './session-service';

type Call = (service: SessionService) => Promise<unknown>;

describe('the session service without a project', () => {
  // A client that would fail loudly if anything were sent.
  const client = new RestClientFactory({}).createInstance({ baseURL: 'http://127.0.0.1:9' });

  it.each<[string, Call]>([
    ['searchSessions', (s) => s.searchSessions({ offset: 0, limit: 10 })],
    ['createSession', (s) => s.createSession({ name: 'n', agentId: 'a' })],
    ['getSession', (s) => s.getSession('s')],
    [
      'updateSession',
      (s) => s.updateSession('s', { name: 'n', description: '', logoUri: '', isArchived: false }),
    ],
    ['deleteSession', (s) => s.deleteSession('s')],
    ['addSessionTask', (s) => s.addSessionTask('s', 't')],
    ['regenerateSessionTask', (s) => s.regenerateSessionTask('s', 't')],
  ])('%s fails under its own name', async (operation, call) => {
    for (const projectId of ['', '  ', 'undefined']) {
      const service = createSessionService({ client, readProjectId: async () => projectId });
      await expect(call(service)).rejects.toThrow(new RegExp(`^${operation}: `));
    }
  });
});
