import { useTranslation } from 'react-i18next';
import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function SettingsHomeScreen() {
  const { t } = useTranslation();
  return <ScreenPlaceholder screen="settings" title={t('settings.title')} />;
}
