// @vitest-environment jsdom
import { QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { createQueryClient } from '../query/query-client';
import { useAppSettings, useUpdateAppSettings } from './app-settings';
import { setPreferenceStorage } from './storage';

describe('app-settings action', () => {
  it('writes the change and refreshes the "APP_SETTINGS" query', async () => {
    const values = new Map<string, string>();
    setPreferenceStorage({
      getItem: async (key) => values.get(key) ?? null,
      setItem: async (key, value) => void values.set(key, value),
    });
    const client = createQueryClient();
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>{children}</QueryClientProvider>
    );
    const { result } = renderHook(
      () => ({ settings: useAppSettings(), update: useUpdateAppSettings() }),
      { wrapper },
    );
    await waitFor(() =>
      expect(result.current.settings.data).toEqual({ tactileFeedback: true, spellCheck: true }),
    );

    await act(() => result.current.update.mutateAsync({ spellCheck: false }));

    await waitFor(() =>
      expect(result.current.settings.data).toEqual({ tactileFeedback: true, spellCheck: false }),
    );
    expect(Object.fromEntries(values)).toEqual({ '@orlune/spell-check': 'false' });
    expect(client.getQueryState(['APP_SETTINGS'])?.dataUpdateCount).toBe(2);
  });
});
