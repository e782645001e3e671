// @vitest-environment jsdom
// One open chat on screen against a scripted agent: older turns put before the newest when the
// user reaches the top, a picture sent without text, and a failed reply's error gone once a later
// reply succeeds.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { initTranslations } from '@/lib/i18n';
import { ru } from '@/lib/i18n/resources/ru';
import {
  createLocalChatStore,
  type ChatRecord,
  type LocalChatStore,
  type MessageAnchor,
} from '@/lib/sessions';
import { memorySessionService } from '@/lib/sessions/testing/memory-session-service';
import { ThemeProvider } from '@/lib/theme';
import { ChatConversation } from './chat-conversation';
import { chatRu } from './translations';
import {
  AgentChatWorkspaceProvider,
  type ChatWorkspaceConfig,
  type ChatWorkspaceDataSource,
} from './workspace';

initTranslations({ ru: { translation: { ...ru, ...chatRu } } });

const PUBLIC_URL = 'https://agents.example/agents/a1';
const CARD_URL = `${PUBLIC_URL}/.well-known/agent.json`;
const PICTURE_PATH = '/home/dana/Pictures/red-blue.png';
const PICTURE_BASE64 = 'iVBORw0KGgo=';

interface SentMessage {
  method: string;
  params: { id?: string; message: { parts: Record<string, unknown>[] } };
}

/** The agent: its card, then one scripted stream per message in order; what it was sent. */
function scriptedAgent(replies: ((id: number) => string)[]) {
  const sent: SentMessage[] = [];
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = String(input instanceof Request ? input.url : input);
    if (url === CARD_URL) {
      return Response.json({
        name: 'scripted',
        url: PUBLIC_URL,
        preferredTransport: 'JSONRPC',
        capabilities: { streaming: true },
        skills: [],
      });
    }
    const body = JSON.parse(String(init?.body)) as SentMessage & { id: number };
    sent.push(body);
    const reply = replies.shift();
    if (!reply) return new Response('unexpected', { status: 500 });
    return new Response(reply(body.id), { headers: { 'Content-Type': 'text/event-stream' } });
  });
  return { sent };
}

const frame = (id: number, result: object) =>
  `data: ${JSON.stringify({ jsonrpc: '2.0', id, result })}\n\n`;
/** A reply stream of these events, each one frame answering the request. */
const reply =
  (...events: object[]) =>
  (id: number): string =>
    events.map((event) => frame(id, event)).join('');
const task = { kind: 'task', id: 'task-1', contextId: 'ctx-1', status: { state: 'submitted' } };
const ofTask = { taskId: 'task-1', contextId: 'ctx-1' };
const artifact = (text: string) => ({
  kind: 'artifact-update',
  ...ofTask,
  artifact: { artifactId: 'answer', parts: [{ kind: 'text', text }] },
});
const ended = (state: 'completed' | 'failed', text?: string) => ({
  kind: 'status-update',
  ...ofTask,
  status: {
    state,
    ...(text
      ? {
          message: {
            kind: 'message',
            role: 'agent',
            messageId: 'm',
            parts: [{ kind: 'text', text }],
          },
        }
      : {}),
  },
  final: true,
});

/** A task of one turn, as the agent answers tasks/get. */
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

const anchorsUpTo = (n: number): MessageAnchor[] =>
  Array.from({ length: n }, (_, i) => ({ taskId: `t${i + 1}`, regeneratedTasksId: [] }));

/** The session service the chat reports to; a fresh one for every test. */
let sessions = memorySessionService();

const localStore = createLocalChatStore({ read: async () => null, write: async () => undefined });

/** The older-turns marker's observer, to tell it the marker came into view. */
let observers: { callback: IntersectionObserverCallback; target?: Element }[] = [];

beforeEach(() => {
  observers = [];
  sessions = memorySessionService();
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      private readonly entry: { callback: IntersectionObserverCallback; target?: Element };
      constructor(callback: IntersectionObserverCallback) {
        this.entry = { callback };
        observers.push(this.entry);
      }
      observe(target: Element) {
        this.entry.target = target;
      }
      disconnect() {
        observers = observers.filter((entry) => entry !== this.entry);
      }
    },
  );
});

let shell: FakeShell | undefined;

afterEach(() => {
  cleanup();
  shell?.remove();
  shell = undefined;
  vi.unstubAllGlobals();
});

function openChat(
  chat: Partial<ChatRecord>,
  dataSource: Partial<ChatWorkspaceDataSource> = {},
  workspace: { localStore?: LocalChatStore; config?: Partial<ChatWorkspaceConfig> } = {},
) {
  const record: ChatRecord = {
    id: 'chat-1',
    name: 'Chat',
    agentId: 'agent-1',
    publicUrl: PUBLIC_URL,
    updatedTime: '',
    messages: [],
    chatSettings: { toolCallingEnabled: true, answerLogicEnabled: true },
    ...chat,
  };
  function Conversation() {
    const [open, setOpen] = useState(record);
    return (
      <ChatConversation
        chat={open}
        agent={{ name: 'Орлан' }}
        setChat={(update) => setOpen(update)}
      />
    );
  }
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter>
          <AgentChatWorkspaceProvider
            service={sessions.service}
            localStore={workspace.localStore ?? localStore}
            config={workspace.config}
            dataSource={{ getAccessToken: async () => 'token-1', ...dataSource }}
          >
            <Conversation />
          </AgentChatWorkspaceProvider>
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
}

const shownIds = () =>
  [...document.querySelectorAll<HTMLElement>('[data-message]')].map(
    (element) => element.dataset.message,
  );
const turnIds = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => [`t${from + i}-q`, `t${from + i}-a`]).flat();

function send(text: string) {
  fireEvent.change(screen.getByRole('textbox'), { target: { value: text } });
  fireEvent.click(screen.getByRole('button', { name: 'Отправить' }));
}

describe('a long chat', () => {
  it('puts the older turns before the newest each time the user scrolls to the top', async () => {
    const taskReader = () => async (taskId: string) => turnTask(taskId);
    openChat({ id: 'chat-long', orluneMessageAnchors: anchorsUpTo(30) }, { taskReader });
    await waitFor(() => expect(shownIds()).toEqual(turnIds(19, 30)));

    const reachTop = () =>
      act(async () => {
        const marker = document.querySelector('[data-older-marker]');
        const observer = observers.find((entry) => entry.target === marker);
        expect(observer).toBeDefined();
        observer?.callback(
          [{ isIntersecting: true, target: marker } as IntersectionObserverEntry],
          {} as IntersectionObserver,
        );
      });
    await reachTop();
    await waitFor(() => expect(shownIds()).toEqual(turnIds(7, 30)));
    await reachTop();
    await waitFor(() => expect(shownIds()).toEqual(turnIds(1, 30)));
    // The first turn is there: nothing older is left to ask for.
    expect(document.querySelector('[data-older-marker]')).toBeNull();
  });

  it('draws a window a turn at a time from its end, and keeps the view on the turns it showed', async () => {
    const taskReader = () => async (taskId: string) => turnTask(taskId);
    // Every drawn message counts as 100 px of the list; the view is 0 px high.
    let scrollTop = 0;
    const drawnCounts: number[] = [];
    // The counts drawn while the older-turns marker was on the page.
    const markedCounts = new Set<number>();
    const counting = new MutationObserver(() => {
      const count = shownIds().length;
      if (drawnCounts.at(-1) !== count) drawnCounts.push(count);
      if (document.querySelector('[data-older-marker]')) markedCounts.add(count);
    });
    counting.observe(document.body, { childList: true, subtree: true });
    openChat({ id: 'chat-long', orluneMessageAnchors: anchorsUpTo(30) }, { taskReader });
    const scroller = document.querySelector<HTMLElement>('[data-chat-scroll]');
    if (!scroller) throw new Error('no scroller');
    Object.defineProperties(scroller, {
      scrollHeight: { get: () => 100 * shownIds().length },
      scrollTop: { get: () => scrollTop, set: (value: number) => (scrollTop = value) },
      scrollTo: { value: ({ top }: ScrollToOptions) => (scrollTop = top ?? scrollTop) },
    });
    await waitFor(() => expect(shownIds()).toEqual(turnIds(19, 30)));
    expect(drawnCounts).toEqual([0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24]);
    expect(scrollTop).toBe(2400);
    // Older turns are not asked for while the window is still being drawn.
    expect([...markedCounts]).toEqual([24]);

    scrollTop = 0;
    fireEvent.scroll(scroller);
    await act(async () => {
      const marker = document.querySelector('[data-older-marker]');
      observers
        .find((entry) => entry.target === marker)
        ?.callback(
          [{ isIntersecting: true, target: marker } as IntersectionObserverEntry],
          {} as IntersectionObserver,
        );
    });
    await waitFor(() => expect(shownIds()).toEqual(turnIds(7, 30)));
    counting.disconnect();
    expect(drawnCounts.slice(13)).toEqual([26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48]);
    // The turn that was first in view is still there: the 24 messages put above it lie above the view.
    expect(scrollTop).toBe(2400);
  });
});

describe('sending', () => {
  it('sends a picture without text as a zero-width space and the picture', async () => {
    shell = installFakeShell();
    shell.answer('dialog.open', () => [PICTURE_PATH]);
    shell.answer('read_file_base64', ({ path }) => {
      if (path !== PICTURE_PATH) throw new Error(`no file ${String(path)}`);
      return PICTURE_BASE64;
    });
    const agent = scriptedAgent([
      reply(task, artifact('A picture, red and blue.'), ended('completed')),
    ]);
    openChat({ id: 'chat-picture' });

    fireEvent.click(await screen.findByRole('button', { name: 'Прикрепить файлы' }));
    const send = screen.getByRole('button', { name: 'Отправить' });
    await waitFor(() => expect(send).toHaveProperty('disabled', false));
    fireEvent.click(send);

    await waitFor(() =>
      expect(agent.sent.map((message) => message.method)).toEqual(['message/stream']),
    );
    expect(agent.sent[0]?.params.message.parts).toEqual([
      { kind: 'text', text: '\u200b' },
      {
        kind: 'file',
        file: { name: 'red-blue.png', mimeType: 'image/png', bytes: PICTURE_BASE64 },
      },
    ]);
    await screen.findByText('A picture, red and blue.');
    // On screen the message is the picture alone.
    const [question] = document.querySelectorAll('[data-message][data-role="user"]');
    expect(question?.querySelector('[data-attachments]')).not.toBeNull();
    expect(question?.querySelector('[data-bubble="user"]')).toBeNull();
  });
});

describe('a failed reply', () => {
  it('loses its error on screen once the next reply succeeds', async () => {
    scriptedAgent([
      reply(task, artifact('Loading the model'), ended('failed', 'The model is still loading.')),
      reply(task, artifact('Ready now.'), ended('completed')),
    ]);
    openChat({ id: 'chat-failed' });
    send('Ты здесь?');
    const errorUnder = (role: string) =>
      [...document.querySelectorAll(`[data-role="${role}"] [data-error-bubble]`)].map(
        (bubble) => bubble.textContent,
      );
    await waitFor(() => expect(errorUnder('assistant')).toEqual(['The model is still loading.']));
    expect(errorUnder('user')).toEqual([]);

    await waitFor(() => expect(screen.getByRole('textbox')).toHaveProperty('disabled', false));
    send('А теперь?');
    await screen.findByText('Ready now.');
    await waitFor(() => expect(document.querySelectorAll('[data-error-bubble]')).toHaveLength(0));
  });
});

describe('a reply still running when the chat opens', () => {
  it('is followed once to its end and shown as one answer with what was read before', async () => {
    const taskReader = () => async (taskId: string) => turnTask(taskId, 'working');
    const agent = scriptedAgent([
      reply(
        { ...task, id: 't1', status: { state: 'working' } },
        { ...artifact('and the rest of it.'), taskId: 't1' },
        { ...ended('completed'), taskId: 't1' },
      ),
    ]);
    openChat({ id: 'chat-running', orluneMessageAnchors: anchorsUpTo(1) }, { taskReader });

    await screen.findByText('and the rest of it.');
    await waitFor(() => expect(screen.getByRole('textbox')).toHaveProperty('disabled', false));
    await waitFor(() => {
      expect(shownIds()).toEqual(['t1-q', 't1-a']);
      expect(document.querySelector('[data-message="t1-a"]')?.textContent).toMatch(
        /A t1.*and the rest of it\./,
      );
    });
    expect(agent.sent.map((message) => [message.method, message.params])).toEqual([
      ['tasks/resubscribe', { id: 't1' }],
    ]);
  });
});

describe('a retry', () => {
  it('asks the agent again, tells the session service, and keeps the first answer as version 1', async () => {
    const agent = scriptedAgent([reply(task, artifact('Второй ответ'), ended('completed'))]);
    openChat({
      id: 'chat-retry',
      messages: [
        {
          id: 'u1',
          role: 'user',
          parts: [{ type: 'text', text: 'Привет' }],
          metadata: { orlune: { sessionTaskId: 'task-0' } },
        },
        { id: 'a1', role: 'assistant', parts: [{ type: 'text', text: 'Первый ответ' }] },
      ],
    });

    fireEvent.click(screen.getByRole('button', { name: 'Повторить' }));
    await screen.findByText('Второй ответ');
    await screen.findByText('2 из 2');
    expect(agent.sent.map((message) => message.method)).toEqual(['message/stream']);
    expect(sessions.calls.filter(([name]) => name === 'regenerateSessionTask')).toEqual([
      ['regenerateSessionTask', 'chat-retry', 'task-0'],
    ]);
    expect(shownIds()).toEqual(['u1', expect.any(String)]);

    fireEvent.click(screen.getByRole('button', { name: 'Предыдущая версия' }));
    expect(screen.getByText('1 из 2')).toBeTruthy();
    expect(screen.getByText('Первый ответ')).toBeTruthy();
  });

  const twoTurns = [
    { id: 'u0', role: 'user' as const, parts: [{ type: 'text' as const, text: 'Раз' }] },
    { id: 'a0', role: 'assistant' as const, parts: [{ type: 'text' as const, text: 'Ответ раз' }] },
    { id: 'u1', role: 'user' as const, parts: [{ type: 'text' as const, text: 'Два' }] },
    { id: 'a1', role: 'assistant' as const, parts: [{ type: 'text' as const, text: 'Ответ два' }] },
  ];

  it('that fails leaves the answer of the turn before without versions', async () => {
    scriptedAgent([reply(task, ended('failed', 'The model is still loading.'))]);
    openChat({ id: 'chat-retry-failed', messages: twoTurns });

    fireEvent.click(screen.getByRole('button', { name: 'Повторить' }));
    await screen.findByText('The model is still loading.');
    await waitFor(() => expect(screen.getByRole('textbox')).toHaveProperty('disabled', false));
    const before = document.querySelector('[data-message="a0"]');
    expect(before?.textContent).toContain('Ответ раз');
    expect(before?.querySelector('[aria-label="Предыдущая версия"]')).toBeNull();
    expect(before?.textContent).not.toMatch(/из 2/);
  });

  it('that succeeds saves the chat with the earlier versions on the new answer', async () => {
    scriptedAgent([reply(task, artifact('Ответ два, снова'), ended('completed'))]);
    const saved: ChatRecord[][] = [];
    const store = createLocalChatStore({
      read: async () => null,
      write: async (text: string) => {
        saved.push(JSON.parse(text) as ChatRecord[]);
      },
    });
    openChat(
      { id: 'chat-retry-saved', messages: twoTurns },
      {},
      { localStore: store, config: { persistChatLocally: true } },
    );

    fireEvent.click(screen.getByRole('button', { name: 'Повторить' }));
    await screen.findByText('2 из 2');
    await waitFor(() => expect(saved.length).toBeGreaterThan(0));
    const record = saved.at(-1)?.find((chat) => chat.id === 'chat-retry-saved');
    const answers = record?.messages.filter((message) => message.role === 'assistant') ?? [];
    expect(answers.map((answer) => answer.metadata)).toEqual([
      undefined,
      expect.objectContaining({
        previousVersions: [[{ type: 'text', text: 'Ответ два' }]],
      }),
    ]);
  });
});

describe('the view scrolled away from the end', () => {
  const earlier = Array.from({ length: 6 }, (_, i) => ({
    id: `m${i}`,
    role: i % 2 === 0 ? ('user' as const) : ('assistant' as const),
    parts: [{ type: 'text' as const, text: `Сообщение ${i}` }],
  }));
  /** The message list laid out 2,000 px tall in a 400 px view, scrolled to `top`. */
  function layOut(top: number) {
    const scroller = document.querySelector<HTMLElement>('[data-chat-scroll]');
    if (!scroller) throw new Error('no message list');
    const scrollTo = vi.fn((options: ScrollToOptions) => {
      scroller.scrollTop = options.top ?? scroller.scrollTop;
    });
    Object.defineProperties(scroller, {
      scrollHeight: { configurable: true, value: 2000 },
      clientHeight: { configurable: true, value: 400 },
      scrollTo: { configurable: true, value: scrollTo },
    });
    scroller.scrollTop = top;
    fireEvent.scroll(scroller);
    return scrollTo;
  }
  const jump = () => screen.queryByRole('button', { name: 'К последнему сообщению' });

  it('offers a jump to the latest that brings the end back and hides itself', async () => {
    scriptedAgent([]);
    openChat({ id: 'chat-away', messages: earlier });
    await screen.findByText('Сообщение 5');
    layOut(1600);
    expect(jump()).toBeNull();

    const scrollTo = layOut(200);
    fireEvent.click(await screen.findByRole('button', { name: 'К последнему сообщению' }));
    expect(scrollTo).toHaveBeenCalledWith(expect.objectContaining({ top: 2000 }));
    expect(jump()).toBeNull();
  });

  it('brings a sent message and its reply into view wherever the view was', async () => {
    scriptedAgent([reply(task, artifact('Вот ответ.'), ended('completed'))]);
    openChat({ id: 'chat-send-away', messages: earlier });
    await screen.findByText('Сообщение 5');
    const scrollTo = layOut(200);
    expect(jump()).not.toBeNull();

    send('А теперь?');
    await screen.findByText('Вот ответ.');
    expect(jump()).toBeNull();
    await waitFor(() =>
      expect(scrollTo).toHaveBeenCalledWith(expect.objectContaining({ top: 2000 })),
    );
  });
});

describe('a tool approval request with choices', () => {
  const approvalRequest = {
    kind: 'status-update',
    ...ofTask,
    status: {
      state: 'input-required',
      message: {
        kind: 'message',
        role: 'agent',
        messageId: 'ask',
        taskId: 'task-1',
        parts: [
          {
            kind: 'data',
            data: {
              type: 'tool-approval',
              reasoning: 'Restart billing-api?',
              options: [
                { id: 'approve', label: 'Approve' },
                { id: 'reject', label: 'Reject' },
              ],
            },
          },
        ],
      },
    },
    final: true,
  };

  it('answers with the chosen choice as the user message that continues the task', async () => {
    const agent = scriptedAgent([
      reply(task, approvalRequest),
      reply(artifact('Restarted.'), ended('completed')),
    ]);
    openChat({ id: 'chat-approval' });
    send('Перезапусти billing-api');
    await screen.findByText('Restart billing-api?');

    fireEvent.click(await screen.findByRole('button', { name: 'Approve' }));
    await screen.findByText('Restarted.');
    expect(agent.sent[1]?.params.message).toEqual(
      expect.objectContaining({
        taskId: 'task-1',
        parts: [expect.objectContaining({ kind: 'text', text: 'Approve' })],
      }),
    );
    // The question and the choice are on screen as the user's turns; the choices have gone.
    expect(
      [...document.querySelectorAll('[data-message][data-role="user"]')].map((turn) =>
        turn.textContent?.trim(),
      ),
    ).toEqual(['Перезапусти billing-api', 'Approve']);
    expect(screen.queryByRole('group', { name: 'Варианты ответа' })).toBeNull();
  });
});
