// The page's console API clients, created once when the module loads. Inside the shell every
// request travels through the shell's HTTP facility.
import { appConfig } from '../app-config';
import { getFreshAccessToken } from '../auth';
import { isInsideShell } from '../bridge';
import { nativeHttpAdapter } from './native-adapter';
import { readProjectContextAction, type ProjectContext } from './project-context';
import { serializeQuery } from './query';
import { RestClientFactory, isCancellation, type RestClientConfig } from './rest-client';

export const BFF_BASE_PATH = '/u-api/bff-console/v1';
export const AGENTS_BASE_PATH = '/u-api/ai-agents/v1';
export const SECRETS_BASE_PATH = '/u-api/scsm/v2';

const SAME_ORIGIN_HOSTS = new Set(['localhost', '127.0.0.1', '[::1]']);

function insideShell(): boolean {
  try {
    return isInsideShell();
  } catch {
    return false;
  }
}

/**
 * In a plain browser on a local development server the page's own server forwards "/u-api/"
 * paths, so requests go to the page's origin. Never inside the shell.
 */
export function isSameOriginMode(): boolean {
  if (insideShell() || typeof window === 'undefined') {
    return false;
  }
  const location = window.location as Location | undefined;
  return (
    (location?.protocol === 'http:' || location?.protocol === 'https:') &&
    SAME_ORIGIN_HOSTS.has(location.hostname)
  );
}

export function baseAddress(basePath: string): string {
  return isSameOriginMode() ? basePath : `${appConfig.consoleApiOrigin}${basePath}`;
}

export const defaultRestConfig: RestClientConfig = {
  authorization: { getToken: getFreshAccessToken, refreshToken: getFreshAccessToken },
  onError: (error, handler) => {
    if (!isCancellation(error)) {
      handler?.(error);
    }
  },
  onResponse: () => {},
  serializeParams: serializeQuery,
};

/** The custom configuration of the shell: its transport, and the body decoded only there. */
export const shellRestConfig: RestClientConfig = {
  adapter: nativeHttpAdapter,
  transportCancels: true,
  transformResponse: [(data: unknown) => data],
};

export const restClientFactory = new RestClientFactory(defaultRestConfig);
if (insideShell()) {
  restClientFactory.setCustomConfig(shellRestConfig);
}

export const bffClient = restClientFactory.createInstance({ baseURL: baseAddress(BFF_BASE_PATH) });
export const agentsClient = restClientFactory.createInstance({
  baseURL: baseAddress(AGENTS_BASE_PATH),
});
export const secretsClient = restClientFactory.createInstance({
  baseURL: baseAddress(SECRETS_BASE_PATH),
});

/** The project context of the user's home page, read afresh on every call. */
export function getProjectContext(): Promise<ProjectContext> {
  return readProjectContextAction(bffClient);
}
