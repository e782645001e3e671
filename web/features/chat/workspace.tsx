// The chat workspace: where the chat screen gets its chats from (the data source) and how it behaves
// (the config). The chat layout provides the default one, backed by the session service.
import { useMemo, type ReactNode } from 'react';
import { createRequiredContext } from '@/lib/react/required-context';
import {
  agentTaskReader,
  createLocalChatStore,
  createSessionDataSource,
  sessionService,
  type ChatDataSource,
  type LocalChatStore,
  type ReadTask,
  type SessionService,
} from '@/lib/sessions';

export type HistoryLoadMode = 'orluneAnchors' | 'chatStore';

export interface ChatListTab {
  id: string;
}

export interface ChatWorkspaceConfig {
  /** The tabs of the agent page. */
  getListTabs: () => ChatListTab[];
  /** Report task ids and regenerations to the session service. */
  syncOrluneSession: boolean;
  /** Keep finished chats in the local chat store, and re-read a just-opened empty chat. */
  persistChatLocally: boolean;
  /** Read turns from the agent by message anchors, or use the chat record's own messages. */
  historyLoadMode: HistoryLoadMode;
}

export const defaultChatWorkspaceConfig: ChatWorkspaceConfig = {
  getListTabs: () => [{ id: 'chats' }, { id: 'tools' }],
  syncOrluneSession: true,
  persistChatLocally: false,
  historyLoadMode: 'orluneAnchors',
};

export interface ChatWorkspaceDataSource extends ChatDataSource {
  /** Reads tasks of the agent at a public URL, for the history. */
  taskReader: (publicUrl: string) => ReadTask;
}

export interface AgentChatWorkspace {
  dataSource: ChatWorkspaceDataSource;
  config: ChatWorkspaceConfig;
  /** The session service that task reports, regenerations, renames and deletions go to. */
  service: SessionService;
  localStore: LocalChatStore;
}

const [AgentChatWorkspaceContext, useAgentChatWorkspace] =
  createRequiredContext<AgentChatWorkspace>('useAgentChatWorkspace', 'AgentChatWorkspaceProvider');

export { useAgentChatWorkspace };

export interface AgentChatWorkspaceProviderProps {
  children?: ReactNode;
  service?: SessionService | undefined;
  localStore?: LocalChatStore | undefined;
  dataSource?: Partial<ChatWorkspaceDataSource> | undefined;
  config?: Partial<ChatWorkspaceConfig> | undefined;
}

/** The default data source: sessions of the session service, tasks read from the agents. */
export function defaultChatWorkspaceDataSource(
  service: SessionService = sessionService,
): ChatWorkspaceDataSource {
  const sessions = createSessionDataSource(service);
  return {
    ...sessions,
    taskReader: (publicUrl) =>
      agentTaskReader({ publicUrl, getAccessToken: () => sessions.getAccessToken() }),
  };
}

let sharedLocalStore: LocalChatStore | undefined;

/** One local chat store for the page, so that its writes stay one at a time across workspaces. */
function defaultLocalChatStore(): LocalChatStore {
  sharedLocalStore ??= createLocalChatStore();
  return sharedLocalStore;
}

export function AgentChatWorkspaceProvider({
  children,
  service = sessionService,
  localStore,
  dataSource,
  config,
}: AgentChatWorkspaceProviderProps) {
  const value = useMemo<AgentChatWorkspace>(
    () => ({
      service,
      localStore: localStore ?? defaultLocalChatStore(),
      dataSource: { ...defaultChatWorkspaceDataSource(service), ...dataSource },
      config: { ...defaultChatWorkspaceConfig, ...config },
    }),
    [service, localStore, dataSource, config],
  );
  return <AgentChatWorkspaceContext value={value}>{children}</AgentChatWorkspaceContext>;
}
