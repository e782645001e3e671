// The screens read the project context as the "console-home-page" action of the page's cache,
// without the caller's abort signal.
import { describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../query/query-client';
import { HOME_PAGE_ACTION, HOME_PAGE_PATH, readProjectContextAction } from './project-context';
import type { RestClientInstance } from './rest-client';

function homePageClient() {
  const get = vi.fn<(options: { url: string; signal?: AbortSignal }) => Promise<unknown>>(
    async () => ({
      data: { last_project_id: ' p1 ', last_customer_id: 'c1', last_platform: 'web' },
    }),
  );
  return { client: { get } as unknown as RestClientInstance, get };
}

describe('reading the project context for a screen', () => {
  it('runs as the "console-home-page" action on the page cache and sends no caller signal', async () => {
    const queryClient = createQueryClient();
    const { client, get } = homePageClient();

    await expect(readProjectContextAction(client)).resolves.toEqual({
      lastProjectId: 'p1',
      lastCustomerId: 'c1',
      lastPlatform: 'web',
    });

    expect(get).toHaveBeenCalledTimes(1);
    expect(get.mock.calls[0]?.[0]).toEqual({ url: HOME_PAGE_PATH });
    const actions = queryClient.getMutationCache().findAll({ mutationKey: [HOME_PAGE_ACTION] });
    expect(actions.map((action) => action.state.status)).toEqual(['success']);
    expect(HOME_PAGE_ACTION).toBe('console-home-page');
  });
});
