export { createAgentChatTransport, type AgentChatTransportOptions } from './transport';
export { fetchAgentTask, taskToChatMessages, type FetchAgentTaskOptions } from './history';
export { rewriteAgentCardEndpoints, agentCardUrl, developmentPublicUrl } from './card';
export { createAuthorisingFetch, type AccessTokenProvider } from './authorising-fetch';
export type { A2aFeatures, ReadAttachmentForA2a } from './send-request';
