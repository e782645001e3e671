// The auth session as screens read it (the cached query "ORLUNE_AUTH_SESSION").
import type { AuthClient } from './auth-client';
import { getAuthClient } from './get-auth-client';
import type { TokenRecord, UserProfile } from './token-record';

export const AUTH_SESSION_QUERY_KEY = 'ORLUNE_AUTH_SESSION';
export const LOGIN_ACTION_KEY = 'ORLUNE_LOGIN';
export const LOGOUT_ACTION_KEY = 'ORLUNE_LOGOUT';

export interface AuthSession {
  isAuthenticated: boolean;
  profile: UserProfile | null;
  tokenData: TokenRecord | null;
}

/** Reloads the tokens, makes sure a usable access token exists, then reads the session. */
export async function readAuthSession(client?: AuthClient): Promise<AuthSession> {
  const auth = client ?? (await getAuthClient());
  await auth.initialize();
  await auth.ensureValidAccessToken();
  return {
    isAuthenticated: auth.isAuthenticated(),
    profile: auth.getUserProfile(),
    tokenData: auth.getTokenData(),
  };
}
