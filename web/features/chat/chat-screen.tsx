import { useTranslation } from 'react-i18next';
import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function ChatScreen() {
  const { t } = useTranslation();
  return <ScreenPlaceholder screen="chat" title={t('chat.newChat')} />;
}
