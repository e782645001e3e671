import { queryOptions, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import {
  loadAppSettings,
  saveSpellCheck,
  saveTactileFeedback,
  type AppSettings,
} from './preferences';

export const APP_SETTINGS_QUERY_KEY = ['APP_SETTINGS'] as const;

export function appSettingsQueryOptions() {
  return queryOptions({
    queryKey: APP_SETTINGS_QUERY_KEY,
    queryFn: loadAppSettings,
    staleTime: 30_000,
  });
}

export function useAppSettings() {
  return useQuery(appSettingsQueryOptions());
}

export type AppSettingsChange = Partial<AppSettings>;

/** Writes the fields present (tactile feedback first), then re-reads the settings. */
export async function saveAppSettings({
  tactileFeedback,
  spellCheck,
}: AppSettingsChange): Promise<void> {
  if (tactileFeedback !== undefined) {
    await saveTactileFeedback(tactileFeedback);
  }
  if (spellCheck !== undefined) {
    await saveSpellCheck(spellCheck);
  }
}

export function useUpdateAppSettings() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: saveAppSettings,
    onSuccess: () => queryClient.invalidateQueries({ queryKey: APP_SETTINGS_QUERY_KEY }),
  });
}
