import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router';
import { ScreenPlaceholder } from '@/components/screen-placeholder';
import { AgentPage } from '@/features/agents';

export function ChatScreen() {
  const { t } = useTranslation();
  const [params] = useSearchParams();
  const agentId = (params.get('agentId') ?? '').trim();
  const chatId = (params.get('chatId') ?? '').trim();
  // An agent without an open chat shows the agent's own page.
  if (agentId !== '' && chatId === '') {
    return <AgentPage agentId={agentId} />;
  }
  return <ScreenPlaceholder screen="chat" title={t('chat.newChat')} />;
}
