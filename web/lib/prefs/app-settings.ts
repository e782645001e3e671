import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { appSettingsQueries } from './app-settings-queries';
import { saveSpellCheck, saveTactileFeedback, type AppSettings } from './preferences';

export function useAppSettings() {
  return useQuery(appSettingsQueries.current());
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
    onSuccess: () => queryClient.invalidateQueries({ queryKey: appSettingsQueries.all() }),
  });
}
