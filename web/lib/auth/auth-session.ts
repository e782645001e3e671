// The auth session as screens read it (the cached query "ORLUNE_AUTH_SESSION").
import type { AuthClient } from './auth-client';
import { loadAuthClient } from './load-auth-client';
import { hasStoredSignIn } from './stored-sign-in';
import type { TokenRecord, UserProfile } from './token-record';

export const AUTH_SESSION_QUERY_KEY = 'ORLUNE_AUTH_SESSION';
export const LOGIN_ACTION_KEY = 'ORLUNE_LOGIN';
export const LOGOUT_ACTION_KEY = 'ORLUNE_LOGOUT';

export interface AuthSession {
  isAuthenticated: boolean;
  profile: UserProfile | null;
  tokenData: TokenRecord | null;
}

const SIGNED_OUT: AuthSession = { isAuthenticated: false, profile: null, tokenData: null };

/**
 * Reloads the tokens, makes sure a usable access token exists, then reads the session. With no
 * token record kept, the answer is known without the sign-in library: signed out.
 */
export async function readAuthSession(client?: AuthClient): Promise<AuthSession> {
  if (!client && !(await hasStoredSignIn())) return SIGNED_OUT;
  const auth = client ?? (await loadAuthClient());
  await auth.initialize();
  await auth.ensureValidAccessToken();
  return {
    isAuthenticated: auth.isAuthenticated(),
    profile: auth.getUserProfile(),
    tokenData: auth.getTokenData(),
  };
}
