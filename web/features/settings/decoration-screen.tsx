import { useTranslation } from 'react-i18next';
import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function DecorationScreen() {
  const { t } = useTranslation();
  return <ScreenPlaceholder screen="settings-decoration" title={t('settings.items.decoration')} />;
}
