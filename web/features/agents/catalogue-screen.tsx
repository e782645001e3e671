import { useTranslation } from 'react-i18next';
import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function CatalogueScreen() {
  const { t } = useTranslation();
  return <ScreenPlaceholder screen="catalog" title={t('catalog.title')} />;
}
