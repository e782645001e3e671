// @vitest-environment jsdom
// A reply stopped or left in the real chat screen, against a scripted agent whose stream stays open
// until it is cut: Stop and Escape cancel the task at the agent and mark the answer, a refused
// cancel keeps the partial answer and says so, and a chat left mid-reply changes and saves nothing
// while its task runs on.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { BINDINGS, PUBLIC_URL, liveAgent, type LiveAgent } from '@/lib/a2a/testing/live-agent';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { createLocalChatStore, type ChatRecord, type ChatStoreBackend } from '@/lib/sessions';
import { memorySessionService } from '@/lib/sessions/testing/memory-session-service';
import { ThemeProvider } from '@/lib/theme';
import { ChatConversation } from './chat-conversation';
import { chatEn, chatRu } from './translations';
import { AgentChatWorkspaceProvider } from './workspace';

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

// The screen does not care which binding carries the reply; the transport's tests cover both.
const binding = BINDINGS[0] as (typeof BINDINGS)[number];

const { service } = memorySessionService();

const chat: ChatRecord = {
  id: 'chat-1',
  name: 'Чат',
  agentId: 'agent-1',
  publicUrl: PUBLIC_URL,
  updatedTime: '2026-01-01T00:00:00.000Z',
  messages: [],
  chatSettings: { toolCallingEnabled: true, answerLogicEnabled: true },
};

function memoryBackend(): ChatStoreBackend & { writes: string[] } {
  const writes: string[] = [];
  return {
    writes,
    read: async () => writes.at(-1) ?? null,
    write: async (text: string) => {
      writes.push(text);
    },
  };
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function openChat(agent: LiveAgent) {
  vi.stubGlobal('fetch', agent.fetchImpl);
  const backend = memoryBackend();
  const localStore = createLocalChatStore(backend);
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidated: unknown[] = [];
  const invalidate = queryClient.invalidateQueries.bind(queryClient);
  queryClient.invalidateQueries = ((filters, options) => {
    invalidated.push(filters?.queryKey);
    return invalidate(filters, options);
  }) as QueryClient['invalidateQueries'];
  const setChat = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>
      <ThemeProvider preference="light" onPreferenceChange={() => {}}>
        <AgentChatWorkspaceProvider
          service={service}
          localStore={localStore}
          dataSource={{ getAccessToken: async () => 'token-1' }}
          config={{ persistChatLocally: true }}
        >
          {children}
        </AgentChatWorkspaceProvider>
      </ThemeProvider>
    </QueryClientProvider>
  );
  const view = render(
    <ChatConversation chat={chat} agent={{ name: 'Агент' }} setChat={setChat} />,
    {
      wrapper,
    },
  );
  return { view, backend, invalidated, setChat };
}

/** Sends a question and waits until the agent's partial answer is on screen. */
async function askAndReceivePart(agent: LiveAgent) {
  const input = screen.getByPlaceholderText('Спросите агента');
  fireEvent.change(input, { target: { value: 'Расскажи' } });
  fireEvent.keyDown(input, { key: 'Enter' });
  const stream = await agent.nextStream();
  stream.push(binding.taskEvent(stream.requestId));
  stream.push(binding.textEvent(stream.requestId, 'Частичный ответ'));
  await screen.findByText('Частичный ответ');
  return stream;
}

const answerOf = () => [...document.querySelectorAll('[data-role="assistant"]')].at(-1);

describe('stopping a reply', () => {
  it.each([
    ['the stop button', () => fireEvent.click(screen.getByRole('button', { name: 'Остановить' }))],
    ['Escape', () => fireEvent.keyDown(document.body, { key: 'Escape' })],
  ])('with %s cancels the task and marks the answer stopped', async (_how, press) => {
    const agent = liveAgent(binding);
    const { backend } = openChat(agent);
    const stream = await askAndReceivePart(agent);
    press();
    await waitFor(() => expect(answerOf()?.querySelector('[data-stopped-note]')).toBeTruthy());
    expect(stream.cut).toBe(true);
    expect(agent.cancels).toHaveLength(1);
    expect(answerOf()?.textContent).toContain('Частичный ответ');
    expect(answerOf()?.textContent).toContain('Ответ остановлен');
    expect(
      answerOf()?.querySelector('[data-stopped-note]')?.getAttribute('data-stopped-note'),
    ).toBe('confirmed');
    // Kept with the chat: the saved answer carries the mark.
    await waitFor(() => expect(backend.writes.at(-1)).toContain('"stopped":true'));
  });

  it('leaves Escape to an open dialog', async () => {
    const agent = liveAgent(binding);
    openChat(agent);
    const stream = await askAndReceivePart(agent);
    const dialog = document.createElement('div');
    dialog.setAttribute('role', 'dialog');
    document.body.append(dialog);
    try {
      fireEvent.keyDown(document.body, { key: 'Escape' });
      expect(stream.cut).toBe(false);
    } finally {
      dialog.remove();
    }
    fireEvent.keyDown(document.body, { key: 'Escape' });
    await waitFor(() => expect(stream.cut).toBe(true));
  });

  it('keeps the partial answer and says so when the agent refuses the cancel', async () => {
    const agent = liveAgent(binding, { refuseCancel: true });
    const { backend } = openChat(agent);
    await askAndReceivePart(agent);
    fireEvent.click(screen.getByRole('button', { name: 'Остановить' }));
    await waitFor(
      () => expect(answerOf()?.querySelector('[data-stopped-note="not-confirmed"]')).toBeTruthy(),
      { timeout: 5000 },
    );
    expect(answerOf()?.textContent).toContain('Частичный ответ');
    expect(answerOf()?.textContent).toMatch(
      /Агент не подтвердил остановку и может продолжать работу: .*cannot be canceled/,
    );
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => expect(backend.writes.at(-1)).toContain('stopNotConfirmed'));
  });
});

describe('leaving a chat mid-reply', () => {
  it('lets go of the stream without cancelling, and changes or saves nothing after', async () => {
    const agent = liveAgent(binding);
    const { view, backend, invalidated, setChat } = openChat(agent);
    const stream = await askAndReceivePart(agent);
    const writesBefore = backend.writes.length;
    const changesBefore = setChat.mock.calls.length;
    view.unmount();
    expect(stream.cut).toBe(true);
    // Let the cut stream run through the chat controller to its end.
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(agent.cancels).toEqual([]);
    expect(backend.writes.length).toBe(writesBefore);
    expect(setChat.mock.calls.length).toBe(changesBefore);
    expect(invalidated).toEqual([]);
  });
});
