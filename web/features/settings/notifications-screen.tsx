import { useTranslation } from 'react-i18next';
import { Stack, Switch } from '@/components/ui';
import {
  DEFAULT_NOTIFICATION_SETTINGS,
  useNotificationSettings,
  useUpdateNotificationSetting,
  type NotificationKind,
} from '@/lib/prefs';
import { SettingsGroup, SettingsRow } from './settings-list';

const ROWS = [
  { kind: 'newMessage', id: 'notify-new-message', label: 'settings.notifications.newMessage' },
  { kind: 'system', id: 'notify-system', label: 'settings.notifications.system' },
  {
    kind: 'errorsAndWarnings',
    id: 'notify-errors',
    label: 'settings.notifications.errorsAndWarnings',
  },
] as const satisfies readonly { kind: NotificationKind; id: string; label: string }[];

/** Which desktop notifications the app sends; each switch is kept as a preference. */
export function NotificationsScreen() {
  const { t } = useTranslation();
  const settings = useNotificationSettings().data ?? DEFAULT_NOTIFICATION_SETTINGS;
  const update = useUpdateNotificationSetting();
  return (
    <Stack gap={12} data-screen="settings-notifications">
      <SettingsGroup id="notifications">
        {ROWS.map(({ kind, id, label }) => (
          <SettingsRow
            key={kind}
            id={id}
            label={t(label)}
            trailing={
              <Switch
                size="small"
                value={settings[kind]}
                onValueChange={(on) => update.mutate({ kind, on })}
                aria-label={t(label)}
              />
            }
          />
        ))}
      </SettingsGroup>
    </Stack>
  );
}
