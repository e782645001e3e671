import { useTranslation } from 'react-i18next';
import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function LoginScreen() {
  const { t } = useTranslation();
  return <ScreenPlaceholder screen="login" title={t('login.button')} />;
}
