// The agent page of the chat screen while no chat is open: the agent's picture, name and state,
// with the chats tab following the availability rule and the Tools tab listing its MCP servers.
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SegmentedControl, Spinner, Text } from '@/components/ui';
import { ToolsTab } from '@/features/mcp';
import { agentNotificationId, useWithdrawOnAttention } from '@/lib/notifications';
import { useTheme } from '@/lib/theme';
import { CategoryAvatar } from './category-avatar';
import { useAgent } from './hooks';
import { agentStatusClass } from './status';

export type AgentTab = 'chats' | 'tools';

/** Small secondary text; the launching note shimmers with a grey sweep. */
function AvailabilityNote({ status }: { status: string | undefined }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const availability = agentStatusClass(status);
  if (availability === 'unavailable') {
    return (
      <Text variant="footnote" role="secondary" data-agent-availability="unavailable">
        {t('chat.agentUnavailable')}
      </Text>
    );
  }
  if (availability === 'launching') {
    return (
      <div
        data-agent-availability="launching"
        style={{ display: 'flex', alignItems: 'center', gap: 8 }}
      >
        <Spinner size="small" />
        <Text
          variant="footnote"
          className="orlune-agent-launching"
          style={{
            backgroundImage: `linear-gradient(90deg, ${tokens.labels.secondary} 0%, ${tokens.labels.tertiary} 50%, ${tokens.labels.secondary} 100%)`,
            backgroundSize: '200% 100%',
            WebkitBackgroundClip: 'text',
            backgroundClip: 'text',
            color: 'transparent',
            animation: 'orlune-agent-launching 2.3s linear infinite',
          }}
        >
          {t('chat.agentLaunching')}
        </Text>
        <style>{`@keyframes orlune-agent-launching { from { background-position: 200% 0; } to { background-position: -200% 0; } }`}</style>
      </div>
    );
  }
  return (
    <div data-agent-availability="ready" style={{ textAlign: 'center' }}>
      <Text variant="subheadline" role="label" as="div" bold>
        {t('chat.noChats.title')}
      </Text>
      <Text variant="footnote" role="secondary" as="div">
        {t('chat.noChats.description')}
      </Text>
    </div>
  );
}

export interface AgentPageProps {
  agentId: string;
  /** Told when the user switches between the chats and tools tabs. */
  onTabChange?: ((tab: AgentTab) => void) | undefined;
  /** The agent's chats, shown in the chats tab once the agent is available; none asks to start one. */
  chats?: ReactNode;
}

export function AgentPage({ agentId, onTabChange, chats }: AgentPageProps) {
  const { t } = useTranslation();
  const [tab, setTabState] = useState<AgentTab>('chats');
  const setTab = (next: AgentTab) => {
    setTabState(next);
    onTabChange?.(next);
  };
  const { data: agent, isPending, error } = useAgent(agentId);
  useWithdrawOnAttention(agentNotificationId(agentId));

  if (isPending) {
    return (
      <div
        data-agent-page="loading"
        style={{ display: 'flex', justifyContent: 'center', padding: 48 }}
      >
        <Spinner />
      </div>
    );
  }
  if (!agent) {
    return (
      <div data-agent-page="missing" role="alert" style={{ padding: 48, textAlign: 'center' }}>
        <Text variant="footnote" role="secondary">
          {error instanceof Error ? error.message : t('chat.agentUnavailable')}
        </Text>
      </div>
    );
  }
  return (
    <div
      data-agent-page={agent.id}
      data-agent-status={agent.status ?? ''}
      style={{
        height: '100%',
        overflowY: 'auto',
        boxSizing: 'border-box',
        padding: '32px 24px',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 16,
      }}
    >
      <CategoryAvatar name={agent.name} size="xl" shape="round" />
      <Text as="h1" variant="title2" role="label" bold>
        {agent.name}
      </Text>
      <SegmentedControl<AgentTab>
        segments={[
          { value: 'chats', label: t('chat.listTabs.chats') },
          { value: 'tools', label: t('chat.listTabs.tools') },
        ]}
        value={tab}
        onChange={setTab}
      />
      <div style={{ width: '100%', maxWidth: 560 }}>
        {tab === 'chats' && chats && agentStatusClass(agent.status) === 'ready' ? (
          chats
        ) : tab === 'chats' ? (
          <div style={{ display: 'flex', justifyContent: 'center', padding: 24 }}>
            <AvailabilityNote status={agent.status} />
          </div>
        ) : (
          <ToolsTab servers={agent.mcpServers} />
        )}
      </div>
    </div>
  );
}
