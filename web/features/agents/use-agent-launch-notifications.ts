import { useQueryClient, type QueryCacheNotifyEvent } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { agentNotificationId, notifyDesktop } from '@/lib/notifications';
import { agentKeys } from './queries';
import type { AgentDetail } from './records';
import { agentStatusClass, type AgentStatusClass } from './status';

function agentOf(event: QueryCacheNotifyEvent): AgentDetail | undefined {
  if (event.type !== 'updated' || event.action.type !== 'success') return undefined;
  const [root] = event.query.queryKey;
  if (root !== agentKeys.agent('')[0]) return undefined;
  const data = event.query.state.data as AgentDetail | null | undefined;
  return data && typeof data.id === 'string' ? data : undefined;
}

/**
 * Tells the desktop (system notices) when an agent seen launching becomes ready or unavailable,
 * from the agent reads the screens make (an open agent is re-read every 5 s). A click opens the
 * agent's page.
 */
export function useAgentLaunchNotifications() {
  const queryClient = useQueryClient();
  const { t } = useTranslation();
  // The texts are read when a notice goes out, so a change of language does not start the record
  // of the agents seen launching afresh (and lose the notice of one launching now).
  const translate = useRef(t);
  useEffect(() => {
    translate.current = t;
  }, [t]);
  useEffect(() => {
    const seen = new Map<string, AgentStatusClass>();
    return queryClient.getQueryCache().subscribe((event) => {
      const agent = agentOf(event);
      if (!agent) return;
      const now = agentStatusClass(agent.status);
      const before = seen.get(agent.id);
      seen.set(agent.id, now);
      if (before !== 'launching' || now === 'launching') return;
      const ready = now === 'ready';
      const t = translate.current;
      void notifyDesktop({
        kind: 'system',
        id: agentNotificationId(agent.id),
        title: t(ready ? 'catalog.agentNotification.ready' : 'catalog.agentNotification.failed', {
          name: agent.name,
        }),
        body: ready
          ? t('catalog.agentNotification.readyBody')
          : t('catalog.agentNotification.failedBody', { status: agent.status ?? '' }),
        route: `/chat?agentId=${encodeURIComponent(agent.id)}`,
      });
    });
  }, [queryClient]);
}
