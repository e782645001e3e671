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

/** A console API answering every request with the given body, for answers the sandbox never gives. */
function answering(data: unknown) {
  const sent: { method: unknown; url: unknown; data: unknown; params: unknown }[] = [];
  const factory = new RestClientFactory({});
  factory.setCustomConfig({
    adapter: async (config) => {
      sent.push({
        method: config.method,
        url: config.url,
        data: config.data,
        params: config.params,
      });
      return { data, status: 200, statusText: 'OK', headers: {}, config, request: {} } as never;
    },
    transformResponse: [(body: unknown) => body],
  });
  const service = createSessionService({
    client: factory.createInstance({ baseURL: 'https://console.invalid/u-api/ai-agents/v1' }),
    readProjectId: async () => ' p 1 ',
  });
  return { service, sent };
}

describe('answers of the session service', () => {
  it.each([
    ['not an object', 'oops', { items: [], total: 0 }],
    ['items that are not a list', { items: {}, total: 3 }, { items: [], total: 3 }],
    [
      'a total that is not a number',
      { items: [{ id: 'a' }], total: '9' },
      { items: ['a'], total: 1 },
    ],
    [
      'items without an id among good ones',
      { items: [null, 1, { name: 'x' }, { id: ' ' }, { id: 'b' }], total: 5 },
      { items: ['b'], total: 5 },
    ],
  ])('a search answer that is %s', async (_case, data, expected) => {
    const page = await answering(data).service.searchSessions({ offset: 0, limit: 10 });
    expect({ items: page.items.map((s) => s.id), total: page.total }).toEqual(expected);
  });

  it.each([
    ['no session', {}],
    ['a session without an id', { session: { name: 'x' } }],
    ['a list', [{ session: { id: 'x' } }]],
  ])('a get answer with %s finds nothing', async (_case, data) => {
    await expect(answering(data).service.getSession('x')).resolves.toBeUndefined();
  });

  it('sends each operation to its path in the project', async () => {
    const { service, sent } = answering({ session: { id: 's' } });
    await service.searchSessions({ offset: 10, limit: 10, agentId: 'a', search: ' ' });
    await service.createSession({ name: 'n', agentId: 'a' });
    await service.getSession('s/1');
    await service.updateSession('s', {
      name: 'n',
      description: 'd',
      logoUri: 'l',
      isArchived: true,
    });
    await service.deleteSession('s');
    await service.addSessionTask('s', 't');
    await service.regenerateSessionTask('s', 't 1');
    const body = (data: unknown) => (typeof data === 'string' ? JSON.parse(data) : data);
    expect(sent.map((r) => [r.method, r.url, body(r.data) ?? r.params])).toEqual([
      ['get', '/p%201/orlune/sessions', { offset: 10, limit: 10, agentId: 'a' }],
      ['post', '/p%201/orlune/sessions', { name: 'n', description: '', agentId: 'a', logoUri: '' }],
      ['get', '/p%201/orlune/sessions/s%2F1', {}],
      [
        'patch',
        '/p%201/orlune/sessions/s',
        { name: 'n', description: 'd', logoUri: 'l', isArchived: true },
      ],
      ['delete', '/p%201/orlune/sessions/s', {}],
      ['post', '/p%201/orlune/sessions/s/tasks', { taskId: 't' }],
      ['post', '/p%201/orlune/sessions/s/tasks/t%201/regenerate', {}],
    ]);
  });
});
