export {
  AuthClient,
  OPENING_REFRESH_MARKER,
  type AuthDependencies,
  type CompleteLoginOptions,
} from './auth-client';
export { abortError } from './abort';
export type { SignInResult } from './sign-in-flow';
export {
  authDependencies,
  freshAccessToken,
  getAuthClient,
  getFreshAccessToken,
} from './get-auth-client';
export {
  compiledAuthConfig,
  effectiveRedirectUri,
  isAuthConfigUsable,
  isLoopbackRedirectUri,
  type AuthConfig,
} from './config';
export {
  PersistedSignInStateStore,
  type SignInStateStorage,
  type TokenPersistence,
} from './storage';
export { loadAuthClient, prefetchAuthClient } from './load-auth-client';
export { exchangeReturnedCode, returnMarkerKey } from './returned-code';
export type { TokenRecord, UserProfile } from './token-record';
export {
  AUTH_SESSION_QUERY_KEY,
  LOGIN_ACTION_KEY,
  LOGOUT_ACTION_KEY,
  readAuthSession,
  type AuthSession,
} from './auth-session';
