// @vitest-environment jsdom
// The catalogue page's search as the user types: one request for the text once typing has settled.
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import type { AgentsService, PageParams } from './agents-service';
import { renderCatalogue } from './testing/render-catalogue';
import { agentsEn } from './translations';
import { SEARCH_DEBOUNCE_MS } from './use-debounced-value';

// The lists' requests as the service receives them: which list, and the search text.
const requests = vi.hoisted(() => [] as { list: 'user' | 'catalog'; search: string | undefined }[]);

vi.mock('./agents-service', async (original) => {
  const empty = { data: [], received: 0, total: 0 };
  const recorded = (list: 'user' | 'catalog') => async (params: PageParams) => {
    requests.push({ list, search: params.search });
    return empty;
  };
  const agentsService: Partial<AgentsService> = {
    getUserAgents: recorded('user'),
    getCatalogAgents: recorded('catalog'),
  };
  return { ...(await original<typeof import('./agents-service')>()), agentsService };
});

initTranslations({ en: { translation: { ...sharedEn, ...agentsEn } } }, 'en');

afterEach(() => {
  cleanup();
  requests.length = 0;
  vi.useRealTimers();
});

const catalogue = () => renderCatalogue();

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const searched = (list: 'user' | 'catalog') =>
  requests.filter((request) => request.list === list).map((request) => request.search);

describe('the catalogue search', () => {
  it.each([
    ['My agents', 'user'],
    ['Agents catalog', 'catalog'],
  ] as const)(
    'on %s waits 500 ms after the last key press, then asks once for the settled text',
    async (tab, list) => {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
      catalogue();
      fireEvent.click(screen.getByRole('radio', { name: tab }));
      await advance(0);
      expect(searched(list)).toEqual(['']);

      const input = document.querySelector('[data-search] input') as HTMLInputElement;
      // Three key presses, each within the wait that the one before started.
      for (const text of ['d', 'da', 'dat']) {
        fireEvent.change(input, { target: { value: text } });
        await advance(SEARCH_DEBOUNCE_MS - 100);
      }
      fireEvent.change(input, { target: { value: 'data' } });
      await advance(SEARCH_DEBOUNCE_MS - 1);
      expect(searched(list)).toEqual(['']);
      await advance(1);
      expect(searched(list)).toEqual(['', 'data']);

      // Nothing more follows once the text has settled.
      await advance(5 * SEARCH_DEBOUNCE_MS);
      expect(searched(list)).toEqual(['', 'data']);
    },
  );

  it('asks for the text without its surrounding blanks, and for everything when only blanks remain', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    catalogue();
    await advance(0);
    const input = document.querySelector('[data-search] input') as HTMLInputElement;
    fireEvent.change(input, { target: { value: '  data  ' } });
    await advance(SEARCH_DEBOUNCE_MS);
    expect(searched('user')).toEqual(['', 'data']);
    fireEvent.change(input, { target: { value: '   ' } });
    await advance(SEARCH_DEBOUNCE_MS);
    expect(searched('user').at(-1)).toBe('');
  });
});
