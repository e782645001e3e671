// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export {
  agentsService,
  createAgentsService,
  type AgentsService,
  type AgentsServiceOptions,
  type PageParams,
} from './agents-service';
export { prefetchUserAgents } from './catalogue-prefetch';
export {
  agentQueries,
  useAgent,
  useCatalogAgent,
  useCatalogAgents,
  useCreateAgent,
  useDeleteAgent,
  useSecrets,
  useUserAgents,
} from './hooks';
export {
  LOCAL_AGENTS_ENABLED,
  LOCAL_AGENTS_UNAVAILABLE,
  adaptLocalAgent,
  createLocalAgent,
  deleteLocalAgent,
  localAgentKeys,
  localAgentQueries,
  type AdaptedLocalAgent,
  type LocalAgentRecord,
} from './local-agents';
export {
  AGENT_LISTS_REFETCH_MS,
  AGENT_REFETCH_MS,
  CATALOGUE_PAGE_SIZE,
  agentKeys,
  createAgentMutations,
  createAgentQueries,
  flattenPages,
  invalidateUserAgentLists,
  nextPageOffset,
  paramsKey,
  type ListParams,
} from './queries';
export {
  predefinedAgentTitle,
  type AgentDetail,
  type AgentListEntry,
  type AgentMcpServer,
  type AgentsPage,
  type PredefinedAgent,
} from './records';
export {
  ACTIVE_AGENT_STATUSES,
  AGENT_STATUSES,
  agentStatusClass,
  isActiveAgentStatus,
  type AgentStatus,
  type AgentStatusClass,
} from './status';
export { AgentPage } from './agent-page';
export { agentsEn, agentsRu } from './translations';
export { agentCategory, categoryPictureUrl, type AgentCategory } from './agent-categories';
export { AgentPicture, CategoryAvatar } from './category-avatar';
export { useAgentLaunchNotifications } from './use-agent-launch-notifications';
