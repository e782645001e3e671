// The start page: the user's agents and the marketplace under one header with tabs and a search.
import { lazy, Suspense, useCallback, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Card, SegmentedControl, Search, Text } from '@/components/ui';
import { SidebarExpandControls } from '@/components/sidebar-layout';
import { useTheme } from '@/lib/theme';
import {
  CardGrid,
  CatalogueStateView,
  LazyCard,
  PageSentinel,
  PLACEHOLDER_CARDS,
  PlaceholderCard,
  catalogueState,
  type ScrollRoot,
} from './catalogue-grid';
import { AgentPicture, CategoryAvatar } from './category-avatar';
import { useCatalogAgents, useUserAgents } from './hooks';
import { FIRST_TAB_PARAMS } from './catalogue-prefetch';
import { CATALOGUE_PAGE_SIZE } from './queries';
import { predefinedAgentTitle, type PredefinedAgent } from './records';
import { useDebouncedValue } from './use-debounced-value';

const AgentCreationDialog = lazy(async () => ({
  default: (await import('./agent-creation-dialog')).AgentCreationDialog,
}));

export const HEADER_HEIGHT_PX = 72;
export const SEARCH_MAX_WIDTH_PX = 200;
/** A card fills its grid cell, so cards of one row end level. */
const CARD_CELL = { flex: 1, display: 'flex', flexDirection: 'column' } as const;

type TabIndex = '0' | '1';

/** What a paged list gives the grid. */
interface PagedList<T> {
  agents: T[];
  isError: boolean;
  isLoading: boolean;
  isFetchingNextPage: boolean;
  hasNextPage: boolean;
  fetchNextPage: () => unknown;
  refetch: () => unknown;
}

function PagedGrid<T extends { id: string }>({
  list,
  search,
  root,
  renderCard,
}: {
  list: PagedList<T>;
  search: string;
  root: ScrollRoot;
  renderCard: (entry: T) => ReactNode;
}) {
  const state = catalogueState({
    isError: list.isError,
    isLoading: list.isLoading,
    count: list.agents.length,
    search,
  });
  const loading = list.isLoading || list.isFetchingNextPage;
  const fetchMore = () => {
    if (list.hasNextPage && !list.isFetchingNextPage && !list.isLoading && !list.isError) {
      void list.fetchNextPage();
    }
  };
  return (
    <>
      <CardGrid>
        {state ? (
          <CatalogueStateView state={state} onRetry={() => void list.refetch()} />
        ) : (
          list.agents.map((entry) => <LazyCard key={entry.id}>{renderCard(entry)}</LazyCard>)
        )}
        {loading
          ? Array.from({ length: PLACEHOLDER_CARDS }, (_, i) => <PlaceholderCard key={i} />)
          : null}
      </CardGrid>
      {list.agents.length > 0 ? <PageSentinel root={root} onReached={fetchMore} /> : null}
    </>
  );
}

function UserAgentsTab({ search, root }: { search: string; root: ScrollRoot }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const list = useUserAgents({ ...FIRST_TAB_PARAMS, search });
  return (
    <PagedGrid
      list={list}
      search={search}
      root={root}
      renderCard={(agent) => (
        <div data-agent-card={agent.id} style={CARD_CELL}>
          <Card
            icon={<CategoryAvatar name={agent.name} size="l" shape="square" />}
            title={agent.name}
            description={agent.description}
            actions={[
              {
                id: 'chat',
                title: t('catalog.actions.chat.mac'),
                variant: 'primary',
                onPress: () => void navigate(`/chat?agentId=${encodeURIComponent(agent.id)}`),
              },
            ]}
          />
        </div>
      )}
    />
  );
}

function CatalogTab({
  search,
  root,
  onLaunch,
}: {
  search: string;
  root: ScrollRoot;
  onLaunch: (agent: PredefinedAgent) => void;
}) {
  const { t } = useTranslation();
  const list = useCatalogAgents({ limit: CATALOGUE_PAGE_SIZE, offset: 0, search });
  return (
    <PagedGrid
      list={list}
      search={search}
      root={root}
      renderCard={(entry) => (
        <div data-catalog-card={entry.id} style={CARD_CELL}>
          <Card
            icon={<AgentPicture name={entry.name} pictureUri={entry.orluneLogoUri} size="l" />}
            title={predefinedAgentTitle(entry)}
            description={entry.previewDescription}
            actions={[
              {
                id: 'launch',
                title: t('catalog.actions.launch.mac'),
                variant: 'primary',
                onPress: () => onLaunch(entry),
              },
            ]}
          />
        </div>
      )}
    />
  );
}

export function CatalogueScreen() {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const page = useRef<HTMLDivElement>(null);
  const [tab, setTab] = useState<TabIndex>('0');
  const [search, setSearch] = useState('');
  // Surrounding blanks are not part of what the user looks for.
  const debounced = useDebouncedValue(search.trim());
  const [launching, setLaunching] = useState<PredefinedAgent>();
  const closeDialog = useCallback(() => setLaunching(undefined), []);

  return (
    <div
      ref={page}
      data-screen="catalog"
      style={{ position: 'relative', height: '100%', overflowY: 'auto', overflowX: 'hidden' }}
    >
      <header
        data-catalogue-header=""
        style={{
          position: 'sticky',
          top: 0,
          left: 0,
          zIndex: 2,
          boxSizing: 'border-box',
          width: '100%',
          height: HEADER_HEIGHT_PX,
          display: 'flex',
          alignItems: 'center',
          gap: 12,
          padding: '0 16px',
          background: tokens.backgrounds.level1,
        }}
      >
        <SidebarExpandControls />
        <Text as="h1" variant="title2" role="label" bold numberOfLines={1}>
          {t('catalog.title')}
        </Text>
        <SegmentedControl<TabIndex>
          segments={[
            { value: '0', label: t('catalog.tabs.user') },
            { value: '1', label: t('catalog.tabs.catalog') },
          ]}
          value={tab}
          onChange={setTab}
        />
        <div style={{ flex: 1 }} />
        <div
          style={{
            width: SEARCH_MAX_WIDTH_PX,
            maxWidth: SEARCH_MAX_WIDTH_PX,
            display: 'flex',
            justifyContent: 'flex-end',
          }}
        >
          <Search
            value={search}
            onChangeText={setSearch}
            placeholder={t('catalog.search.placeholder')}
            expandOnClick
            clearable
          />
        </div>
      </header>
      <div data-catalogue-tab={tab}>
        {tab === '0' ? (
          <UserAgentsTab search={debounced} root={page} />
        ) : (
          <CatalogTab search={debounced} root={page} onLaunch={setLaunching} />
        )}
      </div>
      {launching ? (
        <Suspense fallback={null}>
          <AgentCreationDialog agent={launching} onClose={closeDialog} />
        </Suspense>
      ) : null}
    </div>
  );
}
