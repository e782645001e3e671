// The session service against the sandbox console API, through the shell's HTTP facility played by
// a stand-in that sends every request for real.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../auth/testing/fake-identity';
import { startSandbox, type Sandbox } from '../auth/testing/sandbox';
import { signInToSandbox } from '../auth/testing/sandbox-sign-in';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { RestClientFactory, fetchProjectContext, serializeQuery } from '../rest';
import { shellRestConfig } from '../rest/clients';
import { forwardHttp } from '../rest/testing/forward-http';
import { QueryClient } from '@tanstack/react-query';
import type { UIMessage } from 'ai';
import { createAgentChatTransport } from '../a2a';
import { createChatFromFirstMessage, createSessionDataSource } from './data-source';
import { ChatHistory, agentTaskReader } from './history';
import { takePendingOutbound } from './pending-outbound';
import { sessionKeys } from './queries';
import { announceRegeneration, reportSessionTask, withSessionTaskId } from './turns';
import { createSessionService, type SessionService } from './session-service';

const AGENT_ID = 'sessions-agent';

let sandbox: Sandbox;
let shell: FakeShell;
let service: SessionService;
let token = '';
let agentPublicUrl = '';

beforeAll(async () => {
  sandbox = await startSandbox({
    SANDBOX_SCENARIOS: 'session-anchor-forms session-last-task-only',
  });
  vi.stubGlobal('fetch', sandbox.fetch);
  token = await signInToSandbox(sandbox);
  shell = installFakeShell();
  forwardHttp(shell, sandbox);
  const factory = new RestClientFactory({
    authorization: { getToken: async () => token, refreshToken: async () => token },
    serializeParams: serializeQuery,
  });
  factory.setCustomConfig(shellRestConfig);
  const bff = factory.createInstance({ baseURL: `${sandbox.origin}/u-api/bff-console/v1` });
  const agents = factory.createInstance({ baseURL: `${sandbox.origin}/u-api/ai-agents/v1` });
  service = createSessionService({
    client: agents,
    readProjectId: async (signal) => (await fetchProjectContext(bff, signal)).lastProjectId,
  });
  const { lastProjectId } = await fetchProjectContext(bff);
  const { data } = await agents.get<{ agent: { publicUrl: string } }>({
    url: `/${lastProjectId}/agents/${AGENT_ID}`,
  });
  agentPublicUrl = data.agent.publicUrl;
}, 60_000);

afterAll(async () => {
  shell?.remove();
  vi.unstubAllGlobals();
  await sandbox?.stop();
});

/** Reads tasks of the sessions' agent as the chat screen does. */
const reader = () =>
  agentTaskReader({
    publicUrl: agentPublicUrl,
    getAccessToken: async () => token,
    fetch: sandbox.fetch,
  });

describe('the session service of the sandbox', () => {
  it('reads anchors given as strings, numbers and snake_case objects', async () => {
    const session = await service.getSession('session-anchor-forms');
    expect(session?.messageAnchors).toEqual([
      { taskId: 'anchor-string', regeneratedTasksId: [] },
      { taskId: '42', regeneratedTasksId: [] },
      { taskId: 'anchor-snake', regeneratedTasksId: ['anchor-snake-again', '7'] },
    ]);
  });

  it('reads a session with only a last task as one anchor', async () => {
    const session = await service.getSession('session-last-task-only');
    expect(session?.messageAnchors).toEqual([{ taskId: 'last-task-only', regeneratedTasksId: [] }]);
  });

  it('creates, lists, renames keeping the other fields, anchors a task and deletes', async () => {
    const created = await service.createSession({ name: 'First words', agentId: AGENT_ID });
    if (!created) throw new Error('the service answered without a session');
    expect(created).toMatchObject({ name: 'First words', description: '', logoUri: '' });

    const listed = await service.searchSessions({ offset: 0, limit: 10, agentId: AGENT_ID });
    expect(listed.items.map((s) => s.id)).toContain(created.id);
    expect(listed.total).toBe(listed.items.length);
    const searched = await service.searchSessions({ offset: 0, limit: 100, search: 'first WORDS' });
    expect(searched.items.map((s) => s.id)).toEqual([created.id]);

    await service.updateSession(created.id, {
      name: 'Renamed',
      description: created.description,
      logoUri: created.logoUri,
      isArchived: created.isArchived,
    });
    await service.addSessionTask(created.id, 'reported-task');
    expect(await service.getSession(created.id)).toMatchObject({
      name: 'Renamed',
      description: '',
      isArchived: false,
      messageAnchors: [{ taskId: 'reported-task', regeneratedTasksId: [] }],
    });
    await service.regenerateSessionTask(created.id, 'reported-task');

    await service.deleteSession(created.id);
    await expect(service.getSession(created.id)).rejects.toMatchObject({ status: 404 });
  });
});

describe('a chat’s history read from the sandbox agent', () => {
  const texts = (messages: { parts: { type: string; text?: string }[] }[]) =>
    messages.map((m) => m.parts.map((part) => part.text ?? '').join(''));

  it('reads every turn, a regenerated one from its newest task', async () => {
    const session = await service.getSession('session-anchor-forms');
    const history = new ChatHistory(session?.messageAnchors ?? [], reader());
    const latest = await history.loadLatest();
    expect(latest?.messages.map((m) => m.id)).toEqual([
      'anchor-string-question',
      'anchor-string-answer',
      '42-question',
      '42-answer',
      '7-question',
      '7-answer',
    ]);
    expect(texts(latest?.messages ?? []).slice(4)).toEqual([
      'Third question',
      'Seeded answer to "Third question".',
    ]);
    expect([latest?.start, latest?.resumeA2aTaskId, history.hasOlder()]).toEqual([
      0,
      undefined,
      false,
    ]);
  });

  it('opens a chat that has only a last task with that one turn', async () => {
    const session = await service.getSession('session-last-task-only');
    const latest = await new ChatHistory(session?.messageAnchors ?? [], reader()).loadLatest();
    expect(texts(latest?.messages ?? [])).toEqual([
      'The only question',
      'Seeded answer to "The only question".',
    ]);
  });
});

describe('creating a chat from its first message in the sandbox', () => {
  const agent = () => ({
    id: AGENT_ID,
    name: 'Orlune assistant',
    publicUrl: ` ${agentPublicUrl} `,
  });

  it.each([
    [
      'its first five words',
      '  one two  three four five six seven eight ',
      [],
      'one two three four five',
    ],
    [
      'the agent when it holds only attachments',
      '',
      [{ localPath: '/tmp/a.png', name: 'a.png', kind: 'image' as const }],
      'Orlune assistant',
    ],
  ])('names the session after %s', async (_case, text, attachments, title) => {
    const queryClient = new QueryClient();
    queryClient.setQueryData(sessionKeys.list(AGENT_ID), {});
    queryClient.setQueryData(sessionKeys.search('x'), {});
    const storage = new MemoryStorage();
    const message = { text, attachments };
    const created = await createChatFromFirstMessage({
      agent: agent(),
      message,
      dataSource: createSessionDataSource(service, async () => token),
      queryClient,
      sessionStorage: storage,
    });
    if (!created) throw new Error('no chat was created');
    expect(created.chat).toMatchObject({
      name: title,
      agentId: AGENT_ID,
      publicUrl: agentPublicUrl,
    });
    expect(created.route).toBe(`/chat?agentId=${AGENT_ID}&chatId=${created.chat.id}`);
    expect((await service.getSession(created.chat.id))?.name).toBe(title);
    expect(takePendingOutbound(storage, created.chat.id)?.text).toBe(text === '' ? '\u200B' : text);
    expect(queryClient.getQueryState(sessionKeys.list(AGENT_ID))?.isInvalidated).toBe(true);
    expect(queryClient.getQueryState(sessionKeys.search('x'))?.isInvalidated).toBe(true);
    expect(await createSessionDataSource(service).getChatById(created.chat.id)).toMatchObject({
      id: created.chat.id,
      name: title,
      publicUrl: '',
      messages: [],
    });
  });

  it('does nothing for an agent without a public URL', async () => {
    const created = await createChatFromFirstMessage({
      agent: { id: AGENT_ID, name: 'a', publicUrl: '  ' },
      message: { text: 'hello' },
      dataSource: createSessionDataSource(service),
      queryClient: new QueryClient(),
    });
    expect(created).toBeUndefined();
  });
});

describe('keeping a session in step with its agent', () => {
  it('anchors a turn, then its regenerated answer, and reads the turn from the newest', async () => {
    const session = await service.createSession({ name: 'In step', agentId: AGENT_ID });
    if (!session) throw new Error('the service answered without a session');
    const found: string[] = [];
    const transport = createAgentChatTransport({
      publicUrl: agentPublicUrl,
      getAccessToken: async () => token,
      readAttachmentForA2a: async () => undefined,
      initialA2aContextId: session.id,
      onA2aTaskIdDiscovered: ({ taskId }) => found.push(taskId),
      fetch: sandbox.fetch,
    });
    const send = async (messages: UIMessage[]) => {
      const stream = await transport.sendMessages({
        trigger: 'submit-message',
        chatId: session.id,
        messageId: undefined,
        messages,
        abortSignal: undefined,
      });
      const reader = stream.getReader();
      while (!(await reader.read()).done);
    };

    let messages: UIMessage[] = [
      { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Show me an example' }] },
    ];
    await send(messages);
    const first = found[0] ?? '';
    await reportSessionTask(service, session.id, first);
    messages = withSessionTaskId(messages, first);

    const answered: UIMessage[] = [...messages, { id: 'a1', role: 'assistant', parts: [] }];
    await announceRegeneration(service, session.id, answered);
    await send(messages);
    const again = found[1] ?? '';
    await reportSessionTask(service, session.id, again);

    const stored = await service.getSession(session.id);
    expect(stored?.messageAnchors).toEqual([{ taskId: first, regeneratedTasksId: [again] }]);
    const asked: string[] = [];
    const read = reader();
    const latest = await new ChatHistory(stored?.messageAnchors ?? [], (taskId, signal) => {
      asked.push(taskId);
      return read(taskId, signal);
    }).loadLatest();
    expect(asked).toEqual([again]);
    expect(latest?.messages.map((m) => m.role)).toEqual(['user', 'assistant']);
  }, 30_000);
});
