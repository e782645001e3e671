import { useQuery } from '@tanstack/react-query';
import { useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import {
  Button,
  Icon,
  PagingSentinel,
  SidebarPanel,
  Stack,
  type SidebarEntry,
  type SidebarItem,
} from '@/components/ui';
import {
  CategoryAvatar,
  deleteLocalAgent,
  localAgentQueries,
  useDeleteAgent,
  useUserAgents,
} from '@/features/agents';
import { TrafficLightSpacer, confirmDialog, useWindowMetrics } from '@/lib/bridge';
import { useSidebarLayout } from '@/components/sidebar-layout';
import { SearchEntry } from './search-entry';
import { useSidebarChats, useDeleteSidebarChat } from './sidebar-chats';
import {
  AGENTS_FOLDED_COUNT,
  SKELETON_COUNT,
  agentItemId,
  chatItemId,
  hasMoreAgents,
  mergeAgents,
  routeKey,
  type SidebarAgent,
  type SidebarChat,
} from './sidebar-entries';

const skeletons = (): SidebarItem[] =>
  Array.from({ length: SKELETON_COUNT }, (_, index) => ({
    id: `skeleton-${index}`,
    label: '',
    loading: true,
  }));

export interface NavigationSidebarProps {
  onOpenSearch: () => void;
  /** The foot of the sidebar, below the lists. */
  footer?: ReactNode;
}

/** The navigation sidebar: the catalogue, the user's agents and chats, search, and a footer. */
export function NavigationSidebar({ onOpenSearch, footer }: NavigationSidebarProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const { sidebarExpanded, setSidebarExpanded } = useSidebarLayout();
  const { insideShell, isFullscreen } = useWindowMetrics();
  const [agentsUnfolded, setAgentsUnfolded] = useState(false);

  const localAgents = useQuery(localAgentQueries.list({ limit: AGENTS_FOLDED_COUNT, offset: 0 }));
  const localDone = !localAgents.isLoading;
  const cloud = useUserAgents({ limit: AGENTS_FOLDED_COUNT, offset: 0 }, { enabled: localDone });
  const deleteAgent = useDeleteAgent<SidebarAgent>();
  const chats = useSidebarChats();
  const deleteChat = useDeleteSidebarChat();

  const agents = useMemo(
    () => mergeAgents(localAgents.data?.items ?? [], cloud.agents),
    [localAgents.data, cloud.agents],
  );

  const selected = routeKey(location.pathname, location.search);

  const loadMore = () => {
    if (cloud.hasNextPage && !cloud.isFetchingNextPage) {
      void cloud.fetchNextPage();
    }
  };

  const confirmDeletion = (title: string, message: string) =>
    confirmDialog({
      title,
      message,
      okLabel: t('labels.delete'),
      cancelLabel: t('labels.cancel'),
      destructive: true,
    });

  const removeAgent = async (agent: SidebarAgent) => {
    const confirmed = await confirmDeletion(
      t('confirm.deleteAgent.title'),
      t('confirm.deleteAgent.message', { name: agent.name }),
    );
    if (!confirmed) {
      return;
    }
    try {
      if (agent.local) {
        await deleteLocalAgent(agent.id);
      } else {
        await deleteAgent.mutateAsync(agent);
      }
    } catch (error: unknown) {
      console.error('[Sidebar] deleteAgent failed:', error);
    }
  };

  const removeChat = async (chat: SidebarChat) => {
    const confirmed = await confirmDeletion(
      t('confirm.deleteChat.title'),
      t('confirm.deleteChat.message', { name: chat.name }),
    );
    if (!confirmed) {
      return;
    }
    try {
      await deleteChat.mutateAsync({
        chatId: chat.id,
        agentId: chat.agentId,
        storage: chat.local ? 'local' : 'session',
      });
    } catch (error: unknown) {
      console.error('[Sidebar] deleteChat failed:', error);
    }
  };

  const deleteMenu = [{ id: 'delete', label: t('labels.delete') }];

  const entries = useMemo<SidebarEntry[]>(() => {
    const agentItems: SidebarItem[] = (
      agentsUnfolded ? agents : agents.slice(0, AGENTS_FOLDED_COUNT)
    ).map((agent) => ({
      id: agentItemId(agent),
      label: agent.name,
      leading: <CategoryAvatar name={agent.name} size="xxs" />,
      selectable: true,
      menuItems: deleteMenu,
      onMenuSelect: () => void removeAgent(agent),
    }));
    const loadingAgents = cloud.isLoading || cloud.isFetchingNextPage;
    const sectionItems: SidebarItem[] = [
      ...agentItems,
      ...(loadingAgents ? skeletons() : []),
      ...(agentsUnfolded
        ? [
            {
              id: 'show-less',
              label: <PagingSentinel onVisible={loadMore} />,
              onPress: () => setAgentsUnfolded(false),
            },
          ]
        : []),
      // Offered only when unfolding would show more, or to fold the list back.
      ...(agentsUnfolded || hasMoreAgents(agents.length, cloud.hasNextPage)
        ? [
            {
              id: 'show-more',
              label: agentsUnfolded ? t('sidebar.showLess') : t('sidebar.showMore'),
              trailing: <Icon name={agentsUnfolded ? 'ChevronUp' : 'ChevronDown'} size={14} />,
              onPress: () => setAgentsUnfolded((unfolded) => !unfolded),
            },
          ]
        : []),
    ];
    const chatItems: SidebarItem[] = chats.items.map((chat) => ({
      id: chatItemId(chat),
      label: chat.name,
      selectable: true,
      menuItems: deleteMenu,
      onMenuSelect: () => void removeChat(chat),
    }));
    return [
      {
        type: 'item',
        item: {
          id: '/',
          label: t('sidebar.items.catalog'),
          leading: <Icon name="Plus" size={16} />,
          selectable: true,
        },
      },
      { type: 'section', id: 'section-agents', items: sectionItems },
      {
        type: 'list',
        id: 'list-chats',
        label: t('sidebar.chats.label'),
        items: [...chatItems, ...(chats.loading && chatItems.length === 0 ? skeletons() : [])],
      },
    ];
    // The handlers read the latest state when they run; the rows follow the data.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [
    agents,
    agentsUnfolded,
    cloud.isLoading,
    cloud.isFetchingNextPage,
    cloud.hasNextPage,
    chats.items,
    chats.loading,
    t,
  ]);

  return (
    <SidebarPanel
      open={sidebarExpanded}
      entries={entries}
      selectedId={selected}
      onItemClick={(id) => void navigate(id === '' ? '/' : id)}
      expandedByDefault={['list-chats']}
      navigationLabel={t('sidebar.navigation')}
      header={
        <Stack gap={12}>
          <div
            style={{
              display: 'flex',
              alignItems: 'center',
              minHeight: 28,
              marginTop: insideShell && !isFullscreen ? -8 : 0,
            }}
          >
            <div
              data-orlune-drag-region=""
              style={{ flex: 1, alignSelf: 'stretch', display: 'flex', alignItems: 'center' }}
            >
              <TrafficLightSpacer hidden={!insideShell || isFullscreen} />
            </div>
            <Button
              variant="ghost-neutral"
              size="l"
              rounded
              icon={<Icon name="ChevronLeft" size={14} color="currentColor" />}
              aria-label={t('sidebar.showLess')}
              onPress={() => setSidebarExpanded(false)}
            />
          </div>
          <SearchEntry onOpen={onOpenSearch} />
        </Stack>
      }
      footer={footer}
    />
  );
}
