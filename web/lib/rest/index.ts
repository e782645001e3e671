export {
  AGENTS_BASE_PATH,
  BFF_BASE_PATH,
  SECRETS_BASE_PATH,
  agentsClient,
  bffClient,
  getProjectContext,
  isSameOriginMode,
  restClientFactory,
  secretsClient,
} from './clients';
export {
  RestClientFactory,
  RestClientInstance,
  type PostOptions,
  type ReadOptions,
  type RequestOptions,
  type RestClientConfig,
  type RestInstanceOptions,
  type RestResponse,
  type WriteOptions,
} from './rest-client';
export { RestClientError, type RestErrorResponse, type SentRequest } from './rest-client-error';
export {
  HOME_PAGE_ACTION,
  camelizeKeys,
  fetchProjectContext,
  readProjectContextAction,
  projectPath,
  requireProjectId,
  type ProjectContext,
} from './project-context';
export { serializeQuery } from './query';
