// @vitest-environment jsdom
// The chat workspace's hooks in React, with an in-memory session service (the service itself is
// proven against the sandbox in lib/sessions) and a scripted agent for task reads.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { UIMessage } from 'ai';
import type { ReactNode } from 'react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  createLocalChatStore,
  sessionKeys,
  type ChatRecord,
  type ChatStoreBackend,
  type MessageAnchor,
  type SessionRecord,
} from '@/lib/sessions';
import { memorySessionService } from '@/lib/sessions/testing/memory-session-service';
import {
  AgentChatWorkspaceProvider,
  useAgentChatWorkspace,
  useChatHistory,
  useChatSessionSync,
  useCreateChatFromFirstMessage,
  useDeleteChat,
  useOpenChat,
  usePendingOutbound,
  useRenameChat,
  type AgentChatWorkspaceProviderProps,
} from './index';
import { handedOverMessage } from './hooks';

const session = (id: string, extra: Partial<SessionRecord> = {}): SessionRecord => ({
  id,
  name: `chat ${id}`,
  description: 'd',
  logoUri: 'l',
  isArchived: false,
  agentId: 'agent-1',
  createdAt: '',
  updatedAt: '2026-01-01T00:00:00.000Z',
  messageAnchors: [],
  ...extra,
});

function memoryBackend(): ChatStoreBackend & { text: string | null } {
  const backend = {
    text: null as string | null,
    async read() {
      return backend.text;
    },
    async write(text: string) {
      backend.text = text;
    },
  };
  return backend;
}

/** A finished task of one turn, as an agent answers tasks/get. */
const turnTask = (id: string, state = 'completed') => ({
  kind: 'task',
  id,
  status: { state },
  history: [
    {
      kind: 'message',
      role: 'user',
      messageId: `${id}-q`,
      parts: [{ kind: 'text', text: `Q ${id}` }],
    },
    {
      kind: 'message',
      role: 'agent',
      messageId: `${id}-a`,
      parts: [{ kind: 'text', text: `A ${id}`, metadata: { adkThought: false } }],
    },
  ],
});

function setup(
  props: Omit<AgentChatWorkspaceProviderProps, 'children'> = {},
  initialRoute = '/agent?agentId=agent-1',
) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidated: unknown[] = [];
  const invalidate = queryClient.invalidateQueries.bind(queryClient);
  queryClient.invalidateQueries = ((filters, options) => {
    invalidated.push(filters?.queryKey);
    return invalidate(filters, options);
  }) as QueryClient['invalidateQueries'];
  const location: { current: string; state?: unknown } = { current: initialRoute };
  function Where() {
    const here = useLocation();
    location.current = `${here.pathname}${here.search}`;
    location.state = here.state;
    return null;
  }
  const wrapper = ({ children }: { children?: ReactNode }) => (
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[initialRoute]}>
        <AgentChatWorkspaceProvider {...props}>
          {children}
          <Where />
        </AgentChatWorkspaceProvider>
      </MemoryRouter>
    </QueryClientProvider>
  );
  return { wrapper, queryClient, invalidated, location };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  sessionStorage.clear();
});

describe('the chat workspace', () => {
  it('fails outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useAgentChatWorkspace())).toThrow(
      'useAgentChatWorkspace must be used within AgentChatWorkspaceProvider',
    );
  });

  it('has the chat layout’s defaults, and takes a screen’s own options', () => {
    const { service } = memorySessionService();
    const { result } = renderHook(() => useAgentChatWorkspace(), {
      wrapper: setup({ service, config: { persistChatLocally: true } }).wrapper,
    });
    expect(result.current.config).toMatchObject({
      syncOrluneSession: true,
      persistChatLocally: true,
      historyLoadMode: 'orluneAnchors',
    });
    expect(result.current.config.getListTabs()).toEqual([{ id: 'chats' }, { id: 'tools' }]);
  });
});

describe('creating a chat from its first message', () => {
  const agent = { id: 'agent-1', name: 'Helper', publicUrl: ' https://agents.example/a1 ' };

  it('titles it, keeps the message for the new chat, refreshes the lists and moves to it', async () => {
    const { service, calls } = memorySessionService();
    const { wrapper, invalidated, location } = setup({ service });
    const { result } = renderHook(() => useCreateChatFromFirstMessage(agent), { wrapper });
    let created: Awaited<ReturnType<typeof result.current>> | undefined;
    await act(async () => {
      created = await result.current({
        text: '  one two\u200B three   four five six seven eight  ',
      });
    });
    expect(calls[0]).toEqual([
      'createSession',
      { name: 'one two three four five', agentId: 'agent-1' },
    ]);
    expect(created?.chat).toMatchObject({ id: 's1', publicUrl: 'https://agents.example/a1' });
    expect(sessionStorage.getItem('chat-pending-outbound:s1')).toBe(
      '  one two\u200B three   four five six seven eight  ',
    );
    expect(invalidated).toEqual(
      expect.arrayContaining([sessionKeys.agentLists('agent-1'), sessionKeys.searches()]),
    );
    expect(location.current).toBe('/chat?agentId=agent-1&chatId=s1');
  });

  it('hands the message to the new chat directly when session storage refuses to keep it', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('QuotaExceededError');
    });
    const { service } = memorySessionService();
    const { wrapper, location } = setup({ service });
    const { result } = renderHook(() => useCreateChatFromFirstMessage(agent), { wrapper });
    const message = {
      text: 'hello',
      attachments: [{ localPath: '/a', name: 'a', kind: 'file' as const }],
    };
    await act(async () => {
      await result.current(message);
    });
    expect(location.current).toBe('/chat?agentId=agent-1&chatId=s1');
    expect(handedOverMessage(location.state, 's1')).toEqual(message);
    expect(handedOverMessage(location.state, 's2')).toBeUndefined();
    for (const hostile of [
      null,
      'text',
      { handedOverFirstMessage: { chatId: 's1', message: 7 } },
    ]) {
      expect(handedOverMessage(hostile, 's1')).toBeUndefined();
    }
  });

  it('names a chat of attachments only after the agent, and does nothing without a public URL', async () => {
    const { service, calls } = memorySessionService();
    const { wrapper } = setup({ service });
    const { result, rerender } = renderHook(({ a }) => useCreateChatFromFirstMessage(a), {
      wrapper,
      initialProps: { a: agent },
    });
    await act(async () => {
      await result.current({
        text: '\u200B',
        attachments: [{ localPath: '/tmp/x.png', name: 'x.png', kind: 'image' }],
      });
    });
    expect(calls[0]).toEqual(['createSession', { name: 'Helper', agentId: 'agent-1' }]);
    expect(JSON.parse(sessionStorage.getItem('chat-pending-outbound:s1') ?? '')).toMatchObject({
      attachments: [{ name: 'x.png' }],
    });
    rerender({ a: { ...agent, publicUrl: '  ' } });
    let none: unknown = 'unset';
    await act(async () => {
      none = await result.current({ text: 'hello' });
    });
    expect(none).toBeUndefined();
    expect(calls).toHaveLength(1);
  });
});

describe('opening a chat', () => {
  const agent = { id: 'agent-1', name: 'Helper', publicUrl: 'https://agents.example/now' };

  it.each([
    ['a draft (no chat id)', '', { status: 'draft' }],
    ['a chat that is not there', 'gone', { status: 'not-found', error: 'Chat not found' }],
  ])('%s', async (_name, chatId, expected) => {
    const { service } = memorySessionService([session('s1')]);
    const { result } = renderHook(() => useOpenChat(chatId, agent), {
      wrapper: setup({ service }).wrapper,
    });
    await waitFor(() => expect(result.current).toMatchObject(expected));
  });

  it('waits for the agent, then gives the chat the agent’s current address and name', async () => {
    const { service } = memorySessionService([session('s1')]);
    const { result, rerender } = renderHook(({ a }) => useOpenChat('s1', a), {
      wrapper: setup({ service }).wrapper,
      initialProps: { a: undefined as typeof agent | undefined },
    });
    expect(result.current.status).toBe('loading');
    rerender({ a: agent });
    await waitFor(() => expect(result.current.status).toBe('loaded'));
    expect(result.current).toMatchObject({
      chat: { id: 's1', publicUrl: 'https://agents.example/now', agentNameForIcon: 'Helper' },
    });
  });

  it('shows the failure of the data source', async () => {
    const { service } = memorySessionService();
    service.getSession = () => Promise.reject(new Error('network down'));
    const { result } = renderHook(() => useOpenChat('s1', agent), {
      wrapper: setup({ service }).wrapper,
    });
    await waitFor(() =>
      expect(result.current).toMatchObject({ status: 'failed', error: 'network down' }),
    );
  });

  it('reads an empty chat again 400 ms later when chats are kept locally', async () => {
    const { service } = memorySessionService();
    const reads: ChatRecord[] = [
      { ...baseChat('s1'), messages: [] },
      { ...baseChat('s1'), messages: [message('user', 'kept')] },
    ];
    const getChatById = vi.fn(async () => reads.shift());
    const { result } = renderHook(() => useOpenChat('s1', agent), {
      wrapper: setup({ service, dataSource: { getChatById }, config: { persistChatLocally: true } })
        .wrapper,
    });
    await waitFor(() => expect(result.current.status).toBe('loaded'));
    expect(getChatById).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(getChatById).toHaveBeenCalledTimes(2), { timeout: 2000 });
    await waitFor(() =>
      expect(result.current).toMatchObject({ chat: { messages: [{ id: 'm-kept' }] } }),
    );
  });
});

function baseChat(id: string, anchors: MessageAnchor[] = []): ChatRecord {
  return {
    id,
    name: 'chat',
    agentId: 'agent-1',
    publicUrl: 'https://agents.example/a1',
    updatedTime: '',
    messages: [],
    chatSettings: { toolCallingEnabled: true, answerLogicEnabled: true },
    orluneMessageAnchors: anchors,
  };
}

function message(role: 'user' | 'assistant', text: string, metadata?: object): UIMessage {
  return {
    id: `m-${text}`,
    role,
    parts: [{ type: 'text', text }],
    ...(metadata ? { metadata } : {}),
  };
}

const anchorsUpTo = (n: number): MessageAnchor[] =>
  Array.from({ length: n }, (_, i) => ({ taskId: `t${i + 1}`, regeneratedTasksId: [] }));

const turnsOf = (messages: UIMessage[] | undefined) =>
  (messages ?? [])
    .filter((m) => m.role === 'user')
    .map((m) => Number((m.parts[0] as { text: string }).text.replace('Q t', '')));

describe('the history of an open chat', () => {
  it('opens on the newest 12 turns with placeholders meanwhile, and pages back', async () => {
    const read: string[] = [];
    const taskReader = (publicUrl: string) => async (taskId: string) => {
      read.push(`${publicUrl} ${taskId}`);
      return turnTask(taskId);
    };
    const chat = baseChat('s1', anchorsUpTo(30));
    const { result } = renderHook(() => useChatHistory(chat), {
      wrapper: setup({ service: memorySessionService().service, dataSource: { taskReader } })
        .wrapper,
    });
    expect(result.current).toMatchObject({ loading: true, placeholderCount: 24 });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.placeholderCount).toBe(0);
    expect(turnsOf(result.current.messages)).toEqual(range(19, 30));
    expect(read[0]).toBe('https://agents.example/a1 t19');
    expect(result.current.hasOlder).toBe(true);

    let older: UIMessage[] | undefined;
    await act(async () => {
      older = await result.current.loadOlder();
    });
    expect(turnsOf(older)).toEqual(range(7, 18));
    await act(async () => {
      older = await result.current.loadOlder();
    });
    expect(turnsOf(older)).toEqual(range(1, 6));
    // The query tells its observers on the next tick.
    await waitFor(() => expect(result.current.hasOlder).toBe(false));
    await act(async () => {
      older = await result.current.loadOlder();
    });
    expect(older).toBeUndefined();
  });

  it('offers the last turn’s running task for reconnecting, once', async () => {
    const taskReader = () => async (taskId: string) =>
      turnTask(taskId, taskId === 't2' ? 'working' : 'completed');
    const chat = baseChat('s1', anchorsUpTo(2));
    const { result } = renderHook(() => useChatHistory(chat), {
      wrapper: setup({ service: memorySessionService().service, dataSource: { taskReader } })
        .wrapper,
    });
    await waitFor(() => expect(result.current.resumeA2aTaskId).toBe('t2'));
    act(() => result.current.resumeTried());
    expect(result.current.resumeA2aTaskId).toBeUndefined();
  });

  it('drops a load that ends after the chat changed', async () => {
    let release: () => void = () => undefined;
    const slow = new Promise<void>((resolve) => {
      release = resolve;
    });
    const taskReader = () => async (taskId: string) => {
      if (taskId.startsWith('t')) await slow;
      return turnTask(taskId);
    };
    const first = baseChat('s1', anchorsUpTo(1));
    const second = baseChat('s2', [{ taskId: 'other', regeneratedTasksId: [] }]);
    const { result, rerender } = renderHook(({ chat }) => useChatHistory(chat), {
      wrapper: setup({ service: memorySessionService().service, dataSource: { taskReader } })
        .wrapper,
      initialProps: { chat: first },
    });
    rerender({ chat: second });
    await waitFor(() => expect(result.current.loading).toBe(false));
    await act(async () => {
      release();
      await slow;
    });
    expect(result.current.messages?.map((m) => m.id)).toEqual(['other-q', 'other-a']);
  });

  it('reads nothing for a chat without anchors or in chat-store mode', () => {
    const taskReader = vi.fn();
    const { result } = renderHook(() => useChatHistory(baseChat('s1', anchorsUpTo(3))), {
      wrapper: setup({
        service: memorySessionService().service,
        dataSource: { taskReader },
        config: { historyLoadMode: 'chatStore' },
      }).wrapper,
    });
    expect(result.current).toMatchObject({ loading: false, placeholderCount: 0 });
    expect(taskReader).not.toHaveBeenCalled();
  });
});

function range(from: number, to: number): number[] {
  return Array.from({ length: to - from + 1 }, (_, i) => from + i);
}

describe('keeping the session in step', () => {
  function chatState(initial: UIMessage[]) {
    let messages = initial;
    return {
      getMessages: () => messages,
      setMessages: (next: UIMessage[]) => {
        messages = next;
      },
      get messages() {
        return messages;
      },
    };
  }

  it('reports a stream’s task and marks the turn with it, also when the service hangs for 10 s', async () => {
    vi.useFakeTimers();
    const { service, calls, answerAddSessionTask } = memorySessionService();
    answerAddSessionTask(() => new Promise(() => undefined));
    const state = chatState([message('user', 'hi')]);
    const { result } = renderHook(() => useChatSessionSync(baseChat('s1'), state), {
      wrapper: setup({ service }).wrapper,
    });
    const reported = result.current.onA2aTaskIdDiscovered({ chatId: 's1', taskId: 'task-9' });
    await vi.advanceTimersByTimeAsync(9_999);
    expect(state.messages[0]?.metadata).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    await reported;
    expect(calls).toContainEqual(['addSessionTask', 's1', 'task-9']);
    expect(state.messages[0]?.metadata).toEqual({ orlune: { sessionTaskId: 'task-9' } });
  });

  it('reports nothing when the workspace does not keep sessions in step', async () => {
    const { service, calls } = memorySessionService();
    const state = chatState([message('user', 'hi')]);
    const { result } = renderHook(() => useChatSessionSync(baseChat('s1'), state), {
      wrapper: setup({ service, config: { syncOrluneSession: false } }).wrapper,
    });
    await result.current.onA2aTaskIdDiscovered({ chatId: 's1', taskId: 'task-9' });
    expect(calls).toEqual([]);
    expect(state.messages[0]?.metadata).toBeUndefined();
  });

  it('regenerates the last answer: announced after two frames, earlier versions on the new answer', async () => {
    const { service, calls } = memorySessionService();
    const state = chatState([
      message('user', 'q', { orlune: { sessionTaskId: 'turn-task' } }),
      message('assistant', 'first answer'),
    ]);
    const frames: number[] = [];
    vi.spyOn(globalThis, 'requestAnimationFrame').mockImplementation((callback) => {
      frames.push(calls.length);
      setTimeout(() => callback(0), 0);
      return frames.length;
    });
    const { result } = renderHook(() => useChatSessionSync(baseChat('s1'), state), {
      wrapper: setup({ service }).wrapper,
    });
    const regenerate = vi.fn(async () => {
      expect(calls).toEqual([['regenerateSessionTask', 's1', 'turn-task']]);
      // The chat's finish of the request puts the earlier versions on the new answer.
      state.setMessages(
        result.current.withRegeneratedVersions([
          ...state.getMessages().slice(0, 1),
          message('assistant', 'second answer'),
        ]),
      );
    });
    await act(() => result.current.regenerateLastAnswer(regenerate));
    expect(frames).toEqual([0, 0]);
    expect(regenerate).toHaveBeenCalledTimes(1);
    expect(state.messages[1]).toMatchObject({
      id: 'm-second answer',
      metadata: { previousVersions: [[{ type: 'text', text: 'first answer' }]] },
    });
  });

  it('refreshes the lists 700 ms after the last finish and saves the chat when kept locally', async () => {
    vi.useFakeTimers();
    const { service } = memorySessionService();
    const backend = memoryBackend();
    const localStore = createLocalChatStore(backend);
    const state = chatState([message('user', 'hi'), message('assistant', 'hello')]);
    const { wrapper, invalidated } = setup({
      service,
      localStore,
      config: { persistChatLocally: true },
    });
    const { result } = renderHook(() => useChatSessionSync(baseChat('s1'), state), { wrapper });
    await result.current.onRequestFinished(state.messages);
    await vi.advanceTimersByTimeAsync(500);
    await result.current.onRequestFinished(state.messages);
    await vi.advanceTimersByTimeAsync(699);
    expect(invalidated).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(invalidated).toEqual([sessionKeys.agentLists('agent-1')]);
    const saved = await localStore.getChatById('s1');
    expect(saved?.messages.map((m) => m.id)).toEqual(['m-hi', 'm-hello']);
  });
});

describe('renaming', () => {
  it.each([
    ['the same name', 'chat s1'],
    ['blanks', '   '],
  ])('to %s sends nothing', async (_name, newName) => {
    const { service, calls } = memorySessionService([session('s1')]);
    const { result } = renderHook(() => useRenameChat(), { wrapper: setup({ service }).wrapper });
    await act(() =>
      result.current.mutateAsync({
        chat: { id: 's1', name: 'chat s1', agentId: 'agent-1' },
        name: newName,
      }),
    );
    expect(calls).toEqual([]);
  });

  it('keeps the session’s description, logo and archive flag', async () => {
    const { service, calls } = memorySessionService([session('s1', { isArchived: true })]);
    const { result } = renderHook(() => useRenameChat(), { wrapper: setup({ service }).wrapper });
    await act(() =>
      result.current.mutateAsync({
        chat: { id: 's1', name: 'chat s1', agentId: 'agent-1' },
        name: ' New ',
      }),
    );
    expect(calls.at(-1)).toEqual([
      'updateSession',
      's1',
      { name: 'New', description: 'd', logoUri: 'l', isArchived: true },
    ]);
  });
});

describe('deleting', () => {
  it.each([
    ['a session chat', 'session' as const, ['deleteSession', 's1'], false],
    ['a local chat', 'local' as const, undefined, true],
  ])('%s refreshes the lists that show it', async (_name, storage, call, localSearch) => {
    const { service, calls } = memorySessionService([session('s1')]);
    const backend = memoryBackend();
    const localStore = createLocalChatStore(backend);
    await localStore.saveChat(baseChat('s1'));
    const { wrapper, invalidated } = setup({ service, localStore });
    const { result } = renderHook(() => useDeleteChat(), { wrapper });
    await act(() => result.current.mutateAsync({ chatId: 's1', agentId: 'agent-1', storage }));
    expect(calls).toEqual(call ? [call] : []);
    expect(await localStore.getChatById('s1')).toEqual(
      storage === 'local' ? undefined : expect.anything(),
    );
    expect(invalidated).toEqual(
      expect.arrayContaining([sessionKeys.agentLists('agent-1'), sessionKeys.searches()]),
    );
    expect(
      invalidated.some(
        (key) => JSON.stringify(key) === JSON.stringify(sessionKeys.localSearches()),
      ),
    ).toBe(localSearch);
  });
});

describe('the pending first message', () => {
  it('is taken once from session storage by a remounted screen, and the entry removed', () => {
    sessionStorage.setItem(
      'chat-pending-outbound:s1',
      JSON.stringify({
        text: 'hello',
        attachments: [{ localPath: '/a', name: 'a', kind: 'file' }],
      }),
    );
    const { result } = renderHook(() => usePendingOutbound('s1', undefined), {
      wrapper: setup({ service: memorySessionService().service }).wrapper,
    });
    expect(result.current()).toMatchObject({ text: 'hello', attachments: [{ name: 'a' }] });
    expect(sessionStorage.getItem('chat-pending-outbound:s1')).toBeNull();
    expect(result.current()).toBeUndefined();
  });

  it('prefers the message handed over directly and still clears the entry', () => {
    sessionStorage.setItem('chat-pending-outbound:s2', 'plain text');
    const { result } = renderHook(() => usePendingOutbound('s2', { text: 'direct' }), {
      wrapper: setup({ service: memorySessionService().service }).wrapper,
    });
    expect(result.current()).toEqual({ text: 'direct' });
    expect(sessionStorage.getItem('chat-pending-outbound:s2')).toBeNull();
  });
});
