import { queryOptions } from '@tanstack/react-query';
import { loadAppSettings } from './preferences';

/** Query keys and options of the app settings: one factory, so key and reader never drift apart. */
export const appSettingsQueries = {
  /** Every query of the app settings; invalidating it re-reads them. */
  all: () => ['APP_SETTINGS'] as const,
  /** Tactile feedback and spell check, fresh for 30 s. */
  current: () =>
    queryOptions({
      queryKey: appSettingsQueries.all(),
      queryFn: loadAppSettings,
      staleTime: 30_000,
    }),
};
