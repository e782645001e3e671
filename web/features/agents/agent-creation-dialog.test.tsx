// @vitest-environment jsdom
import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';
import { createQueryClient } from '@/lib/query/query-client';
import { ThemeProvider } from '@/lib/theme';
import { AgentCreationDialog } from './agent-creation-dialog';
import type { PredefinedAgent } from './records';
import { agentsRu } from './translations';

/** The agents service as the dialog meets it: a catalogue entry, no secrets, and creates. */
const service = vi.hoisted(() => ({
  createAgent: vi.fn<(body: unknown) => Promise<string>>(),
  project: undefined as Promise<unknown> | undefined,
}));

vi.mock('./agents-service', () => ({
  agentsService: {
    getCatalogAgent: async (id: string) => ({ ...AGENT, id }),
    getSecrets: async () => [],
    createAgent: service.createAgent,
  },
}));

vi.mock('@/lib/rest', async (original) => ({
  ...(await original<typeof import('@/lib/rest')>()),
  getProjectContext: () => service.project,
}));

initTranslations({ ru: { translation: { ...sharedRu, ...agentsRu } } });
afterEach(cleanup);

const AGENT: PredefinedAgent = {
  id: 'mkt-1',
  name: 'data-analyst',
  labelName: 'Data analyst',
  previewDescription: 'Reads tables',
  orluneLogoUri: undefined,
  environmentOptions: undefined,
  recommendedSystemPrompt: undefined,
  exposedPorts: undefined,
  mcpServers: [],
};

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

async function openDialog(onClose = () => {}) {
  render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={createQueryClient()}>
        <MemoryRouter>
          <AgentCreationDialog agent={AGENT} onClose={onClose} />
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
  return screen.findByRole('button', { name: 'Подключить' });
}

describe('agent creation dialog', () => {
  it('sends one create for two quick presses, and is ready again after a failure', async () => {
    const project = deferred<unknown>();
    service.project = project.promise;
    const created = deferred<string>();
    service.createAgent.mockReset().mockReturnValueOnce(created.promise);
    const submit = await openDialog();

    fireEvent.click(submit);
    fireEvent.click(submit);
    await act(async () => {
      project.resolve({ lastProjectId: 'p1', lastCustomerId: 'c1', lastPlatform: 'x' });
      await project.promise;
    });
    await waitFor(() => expect(service.createAgent).toHaveBeenCalledTimes(1));
    fireEvent.click(submit);
    expect(submit.getAttribute('aria-busy')).toBe('true');

    await act(async () => {
      created.reject(new Error('kaput'));
      await created.promise.catch(() => {});
    });
    await screen.findByText('kaput');
    expect(submit.getAttribute('aria-busy')).toBeNull();
    service.createAgent.mockResolvedValueOnce('a-2');
    fireEvent.click(submit);
    await waitFor(() => expect(service.createAgent).toHaveBeenCalledTimes(2));
  });
});
