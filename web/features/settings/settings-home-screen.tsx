import { useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Icon, Stack, Switch } from '@/components/ui';
import { confirmDialog } from '@/lib/bridge';
import {
  DEFAULT_APP_SETTINGS,
  appSettingsQueries,
  triggerHapticFeedback,
  useAppSettings,
  useUpdateAppSettings,
  type AppSettings,
} from '@/lib/prefs';
import { useTheme } from '@/lib/theme';
import { LanguageRow } from './language-row';
import { ProfileEntry } from './profile-entry';
import { RowIcon, SettingsGroup, SettingsRow } from './settings-list';
import { ShortcutsGroup } from './shortcuts-group';
import { useSignOut } from '@/features/auth';

export function SettingsHomeScreen() {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const settings = useAppSettings().data ?? DEFAULT_APP_SETTINGS;
  const update = useUpdateAppSettings();
  const signOut = useSignOut();

  // The switch keeps the chosen value even when writing it fails.
  const show = (change: Partial<AppSettings>) =>
    queryClient.setQueryData(appSettingsQueries.all(), { ...settings, ...change });

  const changeTactileFeedback = async (value: boolean) => {
    show({ tactileFeedback: value });
    await update.mutateAsync({ tactileFeedback: value }).catch(() => {});
    await triggerHapticFeedback(value);
  };

  const changeSpellCheck = async (value: boolean) => {
    const tactileFeedback = settings.tactileFeedback;
    show({ spellCheck: value });
    await update.mutateAsync({ spellCheck: value }).catch(() => {});
    await triggerHapticFeedback(tactileFeedback);
  };

  const logout = async () => {
    const confirmed = await confirmDialog({
      title: t('confirm.logout.title'),
      message: t('confirm.logout.message'),
      okLabel: t('settings.items.logout'),
      cancelLabel: t('labels.cancel'),
      destructive: true,
    });
    if (confirmed) {
      // The page moves to the login screen whether or not the identity service was told.
      await signOut.mutateAsync(undefined).catch((error: unknown) => {
        console.error('[Settings] sign-out failed:', error);
      });
    }
  };

  return (
    <Stack gap={12} data-screen="settings">
      <ProfileEntry
        id="settings-profile"
        avatarSize="l"
        selected
        background={tokens.fillsOpaque.quaternary}
      />
      <SettingsGroup id="app">
        <SettingsRow
          id="decoration"
          leading={<RowIcon name="Settings" />}
          label={t('settings.items.decoration')}
          trailing={<Icon name="ChevronRight" size={13} color={tokens.labels.tertiary} />}
          onPress={() => void navigate('/settings/decoration')}
        />
        <LanguageRow />
        <SettingsRow
          id="tactile-feedback"
          leading={<RowIcon name="Vibrate" />}
          label={t('settings.items.tactileFeedback')}
          description={t('settings.items.tactileFeedbackNote')}
          trailing={
            <Switch
              size="small"
              value={settings.tactileFeedback}
              onValueChange={(value) => void changeTactileFeedback(value)}
              aria-label={t('settings.items.tactileFeedback')}
            />
          }
        />
        <SettingsRow
          id="spelling"
          leading={<RowIcon name="Info" />}
          label={t('settings.items.spelling')}
          trailing={
            <Switch
              size="small"
              value={settings.spellCheck}
              onValueChange={(value) => void changeSpellCheck(value)}
              aria-label={t('settings.items.spelling')}
            />
          }
        />
      </SettingsGroup>
      <SettingsGroup id="more">
        <SettingsRow
          id="notifications"
          leading={<RowIcon name="Bell" />}
          label={t('settings.items.notifications')}
          trailing={<Icon name="ChevronRight" size={13} color={tokens.labels.tertiary} />}
          onPress={() => void navigate('/settings/notifications')}
        />
      </SettingsGroup>
      <ShortcutsGroup />
      <SettingsGroup id="account">
        <SettingsRow
          id="logout"
          leading={<RowIcon name="LogOut" />}
          label={t('settings.items.logout')}
          onPress={() => void logout()}
        />
      </SettingsGroup>
    </Stack>
  );
}
