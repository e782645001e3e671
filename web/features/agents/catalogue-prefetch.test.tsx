// @vitest-environment jsdom
// A signed-in start asks for the start page's first list while the page's code is on its way: the
// screen draws that answer when it arrives and asks for it no second time.
import { cleanup, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { appConfig } from '@/lib/app-config';
import { initTranslations } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import { createQueryClient } from '@/lib/query/query-client';
import { agentCategory, categoryPictureUrl } from './agent-categories';
import type { AgentsService } from './agents-service';
import { prefetchCatalogue } from './catalogue-prefetch';
import { renderCatalogue } from './testing/render-catalogue';
import { agentsEn } from './translations';

const asked = vi.hoisted(() => ({ user: 0, catalog: 0 }));

vi.mock('./agents-service', async (original) => {
  const agentsService: Partial<AgentsService> = {
    getUserAgents: async () => {
      asked.user += 1;
      return {
        data: [{ id: 'a1', name: 'Asked ahead', description: '' }],
        received: 1,
        total: 1,
      };
    },
    getCatalogAgents: async () => {
      asked.catalog += 1;
      return { data: [], received: 0, total: 0 };
    },
  };
  return { ...(await original<typeof import('./agents-service')>()), agentsService };
});

initTranslations({ en: { translation: { ...sharedEn, ...agentsEn } } }, 'en');

afterEach(cleanup);

it("draws the first tab from the answer asked for ahead, and doesn't ask again", async () => {
  const pictures: string[] = [];
  vi.stubGlobal(
    'Image',
    class {
      addEventListener() {}
      set src(url: string) {
        pictures.push(url);
      }
    },
  );
  // The page's own cache, as the root layout makes it.
  const queryClient = createQueryClient();
  await prefetchCatalogue();
  expect(asked.user).toBe(1);
  // The agent's category picture is on its way before the card that shows it exists.
  expect(pictures).toEqual([categoryPictureUrl(appConfig.mediaHost, agentCategory('Asked ahead'))]);
  vi.unstubAllGlobals();

  renderCatalogue(queryClient);
  expect(await screen.findByText('Asked ahead')).toBeTruthy();
  expect(asked).toEqual({ user: 1, catalog: 0 });
});
