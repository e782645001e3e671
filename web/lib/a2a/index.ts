export {
  createAgentChatTransport,
  type AgentChatTransport,
  type AgentChatTransportOptions,
} from './transport';
export { TASK_ID_WAIT_MS, type TaskCancelOutcome } from './reply-connection';
export { fetchAgentTask, taskToChatMessages, type FetchAgentTaskOptions } from './history';
export { rewriteAgentCardEndpoints, agentCardUrl, developmentPublicUrl } from './card';
export { createAuthorisingFetch, type AccessTokenProvider } from './authorising-fetch';
export type { A2aFeatures, ReadAttachmentForA2a } from './send-request';
