// @vitest-environment jsdom
// The launch dialog in front of the agents service: a form with errors sends nothing.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import { ThemeProvider } from '@/lib/theme';
import { AgentCreationDialog } from './agent-creation-dialog';
import type { AgentsService } from './agents-service';
import { parsePredefinedAgent, type PredefinedAgent } from './records';
import { agentsEn } from './translations';

// What the agents service was asked to create, and the catalogue entry it answers with.
const service = vi.hoisted(() => ({ created: [] as unknown[], entry: {} as unknown }));

vi.mock('./agents-service', async (original) => {
  const { parsePredefinedAgent: parse } = await import('./records');
  const agentsService: Partial<AgentsService> = {
    getCatalogAgent: async () => parse(service.entry),
    getSecrets: async () => [{ id: 'sec-1', name: 'openai', primary: undefined }],
    createAgent: async (body) => {
      service.created.push(body);
      return 'agent-new';
    },
  };
  return { ...(await original<typeof import('./agents-service')>()), agentsService };
});

vi.mock('@/lib/rest', async (original) => ({
  ...(await original<typeof import('@/lib/rest')>()),
  getProjectContext: async () => ({ lastProjectId: 'project-1' }),
}));

initTranslations({ en: { translation: { ...sharedEn, ...agentsEn } } }, 'en');

afterEach(() => {
  cleanup();
  service.created.length = 0;
});

const variable = (defaultValue: string, isRequired: boolean) => ({
  defaultValue,
  isRequired,
  description: '',
});

function entry(environmentOptions: unknown, mcpEnvironmentOptions?: unknown): PredefinedAgent {
  const parsed = parsePredefinedAgent({
    id: 'mkt-1',
    name: 'data-analyst',
    labelName: 'Data Analyst',
    previewDescription: 'Queries tables',
    environmentOptions,
    mcpServers: mcpEnvironmentOptions
      ? [{ id: 'mcp-1', name: 'postgres-mcp', environmentOptions: mcpEnvironmentOptions }]
      : [],
  });
  if (!parsed) throw new Error('fixture');
  service.entry = parsed;
  return parsed;
}

async function openDialog(agent: PredefinedAgent) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter>
          <AgentCreationDialog agent={agent} onClose={() => {}} />
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
  await waitFor(() => expect(document.querySelector('[data-creation-form=""]')).not.toBeNull());
  // The raw inputs are read-only until the secrets have loaded.
  await waitFor(() =>
    document.querySelectorAll('input[data-variable]').forEach((input) => {
      expect(input.hasAttribute('readonly')).toBe(false);
    }),
  );
}

async function pressConnect() {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Connect' }));
  });
}

const shownErrors = () =>
  [...document.querySelectorAll('[data-field-error]')].map((line) => line.textContent);

describe('the launch dialog with errors in its form', () => {
  it.each([
    {
      name: 'a required variable of the agent left empty',
      agent: () => entry({ rawEnvs: { TOKEN_LIMIT: variable('', true) } }),
      shown: ['TOKEN_LIMIT: This field is required'],
    },
    {
      name: 'a required secret of the agent not chosen',
      agent: () => entry({ secretEnvs: { API_KEY: variable('', true) } }),
      shown: ['API_KEY: This field is required'],
    },
    {
      name: 'a required variable of an MCP server left empty',
      agent: () => entry(undefined, { rawEnvs: { DATABASE_URL: variable('', true) } }),
      shown: ['DATABASE_URL: This field is required'],
    },
    {
      name: 'a variable name shorter than 3 characters',
      agent: () => entry({ rawEnvs: { AB: variable('x', false) } }),
      shown: [],
    },
    {
      name: 'a variable name that breaks the pattern',
      agent: () => entry({ rawEnvs: { '1ST-NAME': variable('x', false) } }),
      shown: [],
    },
    {
      name: 'a plain and a secret variable of the same name',
      agent: () =>
        entry({
          rawEnvs: { API_KEY: variable('x', false) },
          secretEnvs: { API_KEY: variable('', false) },
        }),
      shown: [],
    },
  ])('sends nothing for $name, however often Connect is pressed', async ({ agent, shown }) => {
    await openDialog(agent());
    await pressConnect();
    await pressConnect();
    await waitFor(() => expect(shownErrors()).toEqual(shown));
    expect(service.created).toEqual([]);
    expect(screen.getByRole('button', { name: 'Connect' })).toBeTruthy();
  });

  it('sends nothing when the user empties a required variable again, and once when it is filled', async () => {
    await openDialog(entry({ rawEnvs: { TOKEN_LIMIT: variable('100', true) } }));
    const input = screen.getByRole('textbox', { name: 'TOKEN_LIMIT' });
    fireEvent.change(input, { target: { value: '' } });
    expect(shownErrors()).toEqual(['TOKEN_LIMIT: This field is required']);
    await pressConnect();
    expect(service.created).toEqual([]);

    fireEvent.change(input, { target: { value: '200' } });
    expect(shownErrors()).toEqual([]);
    await pressConnect();
    await waitFor(() => expect(service.created).toHaveLength(1));
    expect(service.created[0]).toMatchObject({
      options: { env: { rawEnvs: { TOKEN_LIMIT: '200' } } },
    });
  });
});
