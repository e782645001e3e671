import { useMutation, useQuery, useQueryClient, queryOptions } from '@tanstack/react-query';
import { parseSwitch } from './preferences';
import { preferenceStorage } from './storage';

/** Which desktop notifications the user wants. */
export interface NotificationSettings {
  newMessage: boolean;
  system: boolean;
  errorsAndWarnings: boolean;
}

export type NotificationKind = keyof NotificationSettings;

export const NOTIFICATION_PREFERENCE_KEYS = {
  newMessage: '@orlune/notify-new-message',
  system: '@orlune/notify-system',
  errorsAndWarnings: '@orlune/notify-errors',
} as const satisfies Record<NotificationKind, string>;

/** New messages and errors are on until the user turns them off; system notices are off. */
export const DEFAULT_NOTIFICATION_SETTINGS: NotificationSettings = {
  newMessage: true,
  system: false,
  errorsAndWarnings: true,
};

const KINDS = Object.keys(NOTIFICATION_PREFERENCE_KEYS) as NotificationKind[];

/** The three switches; the defaults for any that cannot be read. Never rejects. */
export async function loadNotificationSettings(): Promise<NotificationSettings> {
  const storage = preferenceStorage();
  const values = await Promise.all(
    KINDS.map((kind) => storage.getItem(NOTIFICATION_PREFERENCE_KEYS[kind]).catch(() => null)),
  );
  const settings = { ...DEFAULT_NOTIFICATION_SETTINGS };
  KINDS.forEach((kind, index) => {
    settings[kind] = parseSwitch(values[index] ?? null, DEFAULT_NOTIFICATION_SETTINGS[kind]);
  });
  return settings;
}

export async function saveNotificationSetting(kind: NotificationKind, on: boolean): Promise<void> {
  try {
    await preferenceStorage().setItem(NOTIFICATION_PREFERENCE_KEYS[kind], String(on));
  } catch {
    // The switch keeps the chosen value for this page load.
  }
}

export const notificationSettingsQueries = {
  all: () => ['NOTIFICATION_SETTINGS'] as const,
  current: () =>
    queryOptions({
      queryKey: notificationSettingsQueries.all(),
      queryFn: loadNotificationSettings,
      staleTime: 30_000,
    }),
};

export function useNotificationSettings() {
  return useQuery(notificationSettingsQueries.current());
}

/** Shows the new value at once, writes it, then re-reads the settings. */
export function useUpdateNotificationSetting() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ kind, on }: { kind: NotificationKind; on: boolean }) =>
      saveNotificationSetting(kind, on),
    onMutate: ({ kind, on }) => {
      const shown =
        queryClient.getQueryData<NotificationSettings>(notificationSettingsQueries.all()) ??
        DEFAULT_NOTIFICATION_SETTINGS;
      queryClient.setQueryData(notificationSettingsQueries.all(), { ...shown, [kind]: on });
    },
    onSettled: () => queryClient.invalidateQueries({ queryKey: notificationSettingsQueries.all() }),
  });
}
