// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_STORE_FILE } from '@/lib/bridge';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { i18next, initTranslations } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';
import {
  appStorePreferences,
  NOTIFICATION_PREFERENCE_KEYS,
  setPreferenceStorage,
} from '@/lib/prefs';
import { agentKeys } from './queries';
import type { AgentDetail } from './records';
import { agentsEn, agentsRu } from './translations';
import { useAgentLaunchNotifications } from './use-agent-launch-notifications';

initTranslations({
  ru: { translation: { ...sharedRu, ...agentsRu } },
  en: { translation: { ...sharedEn, ...agentsEn } },
});

let shell: FakeShell;
beforeAll(() => {
  shell = installFakeShell();
  setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
  // Another application has the focus, so every notice goes out.
  vi.spyOn(document, 'hasFocus').mockReturnValue(false);
});
beforeEach(async () => {
  shell.calls.length = 0;
  shell.files.set(APP_STORE_FILE, new Map([[NOTIFICATION_PREFERENCE_KEYS.system, 'true']]));
  await i18next.changeLanguage('ru');
});
afterAll(() => shell.remove());

const sent = () =>
  shell.calls
    .filter((call) => call.cmd === 'send_notification')
    .map((call) => call.args as { id: string; title: string; body: string; route: string });

/** Mounts the hook; `read` stands for a screen's read of the agent answering this status. */
function mount() {
  const client = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  renderHook(() => useAgentLaunchNotifications(), { wrapper });
  return async (status: string, id = 'a1') => {
    const agent = { id, name: 'Исследователь', status } as AgentDetail;
    await act(() =>
      client.fetchQuery({ queryKey: agentKeys.agent(id), queryFn: () => agent, staleTime: 0 }),
    );
  };
}

describe('notices of a launched agent', () => {
  it('tells once when an agent seen launching is ready, and opens its page on a click', async () => {
    const read = mount();
    await read('AGENT_STATUS_ON_CREATION');
    await read('AGENT_STATUS_PULLING');
    await read('AGENT_STATUS_RUNNING');
    await read('AGENT_STATUS_RUNNING');
    await waitFor(() => expect(sent()).toHaveLength(1));
    expect(sent()[0]).toEqual({
      id: 'agent:a1',
      title: 'Агент «Исследователь» запущен',
      body: 'Можно начинать чат',
      route: '/chat?agentId=a1',
    });
  });

  it('tells of a launch that failed, with the status', async () => {
    const read = mount();
    await read('AGENT_STATUS_ON_LAUNCHING');
    await read('AGENT_STATUS_IMAGE_UNAVAILABLE');
    await waitFor(() => expect(sent()).toHaveLength(1));
    expect(sent()[0]).toMatchObject({
      title: 'Агент «Исследователь» не запустился',
      body: 'Состояние: AGENT_STATUS_IMAGE_UNAVAILABLE',
    });
  });

  it('says nothing of an agent first seen ready, or of one that stops later', async () => {
    const read = mount();
    await read('AGENT_STATUS_RUNNING');
    await read('AGENT_STATUS_SUSPENDED');
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(sent()).toEqual([]);
  });

  it('keeps what it saw across a change of language, and tells in the new one', async () => {
    const read = mount();
    await read('AGENT_STATUS_ON_CREATION');
    await act(() => i18next.changeLanguage('en'));
    await read('AGENT_STATUS_RUNNING');
    await waitFor(() => expect(sent()).toHaveLength(1));
    expect(sent()[0]?.title).toBe('Agent "Исследователь" is ready');
  });
});
