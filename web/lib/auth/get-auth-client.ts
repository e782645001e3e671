// One sign-in client per page, wired to the shell's storage and browser inside the shell and to
// the browser's storages elsewhere.
import { isInsideShell, loadFacility, openUrl } from '../bridge';
import { AuthClient, HAND_OUT_MARGIN_SECONDS, type AuthDependencies } from './auth-client';
import { compiledAuthConfig, effectiveRedirectUri, type AuthConfig } from './config';
import { shellLoopbackListener } from './shell-loopback';
import {
  PersistedSignInStateStore,
  appStoreTokenPersistence,
  browserSignInStateStore,
  browserStorage,
  webStorageTokenPersistence,
} from './storage';

function insideShell(): boolean {
  try {
    return isInsideShell();
  } catch {
    return false;
  }
}

/** The shell set when the native bridge is present, the browser set otherwise. */
export function authDependencies(config: AuthConfig): AuthDependencies {
  const redirectUri = effectiveRedirectUri(config, insideShell);
  const sessionStorage = browserStorage('sessionStorage');
  if (insideShell()) {
    const signInState = new PersistedSignInStateStore();
    return {
      tokenPersistence: appStoreTokenPersistence(),
      signInStateStorage: signInState,
      hydrateSignInState: () => signInState.hydrate(),
      openExternalUrl: async (url) => {
        await (await loadFacility('opener')).openUrl(url);
      },
      loopbackListener: shellLoopbackListener(),
      redirectUri,
      sessionStorage,
    };
  }
  return {
    tokenPersistence: webStorageTokenPersistence(browserStorage('localStorage')),
    signInStateStorage: browserSignInStateStore(),
    openInBrowserTab: async (url) => {
      await openUrl(url, { fallback: 'new-tab-or-navigate' });
    },
    redirectUri,
    sessionStorage,
  };
}

let shared: Promise<AuthClient> | null = null;

/**
 * The page's client, initialised once; every call returns the same promise. With a stored access
 * token that is good as it is, the client is handed out at once and the window's opening refresh
 * runs behind the first screen; otherwise once that refresh has been tried.
 */
export function getAuthClient(): Promise<AuthClient> {
  if (!shared) {
    shared = (async () => {
      const config = compiledAuthConfig();
      const client = new AuthClient(config, authDependencies(config));
      // A failing start (storage) leaves a signed-out client rather than no client at all.
      if (await client.restoreStoredTokens()) {
        void client.initialize().catch(() => null);
      } else {
        await client.initialize().catch(() => null);
      }
      return client;
    })();
  }
  return shared;
}

/**
 * The access token for a request: refreshed first when it expires within 120 seconds (a failed
 * refresh is ignored); undefined when there is none.
 */
export async function getFreshAccessToken(): Promise<string | undefined> {
  return freshAccessToken(await getAuthClient());
}

export async function freshAccessToken(client: AuthClient): Promise<string | undefined> {
  if (client.isTokenExpiringSoon(HAND_OUT_MARGIN_SECONDS)) {
    try {
      await client.refreshTokens();
    } catch {
      // The current token, if any, is handed out as it is.
    }
  }
  return client.getAccessToken() ?? undefined;
}
