import { appConfig } from '../app-config';

/** The sign-in configuration compiled into the client. */
export interface AuthConfig {
  authority: string;
  clientId: string;
  redirectUri: string;
  scope: string;
}

export const DEFAULT_SCOPE = 'openid profile';
const SHELL_REDIRECT_URI = 'orlune://oauth';
const FALLBACK_REDIRECT_URI = 'http://127.0.0.1:1420/oauth-return';

export function compiledAuthConfig(): AuthConfig {
  const { authority, clientId, redirectUri, scope } = appConfig.signIn;
  return { authority, clientId, redirectUri, scope };
}

/** Usable when the authority, client id and redirect URI are all non-empty after trimming. */
export function isAuthConfigUsable(config: AuthConfig): boolean {
  return [config.authority, config.clientId, config.redirectUri].every((v) => v.trim() !== '');
}

/**
 * The trimmed redirect URI; when that is empty, the custom-scheme address inside the shell,
 * else the page's own return page, else the development server's.
 */
export function effectiveRedirectUri(config: AuthConfig, insideShell: () => boolean): string {
  const configured = config.redirectUri.trim();
  if (configured) {
    return configured;
  }
  try {
    if (insideShell()) {
      return SHELL_REDIRECT_URI;
    }
    const origin = typeof window === 'undefined' ? undefined : window.location?.origin;
    if (origin && origin !== 'null') {
      return `${origin}/oauth-return`;
    }
  } catch {
    // Detection failed: the development address below.
  }
  return FALLBACK_REDIRECT_URI;
}

/** An "http:" address on "localhost" or "127.0.0.1": the shell's loopback listener catches it. */
export function isLoopbackRedirectUri(uri: string): boolean {
  try {
    const url = new URL(uri);
    return (
      url.protocol === 'http:' && (url.hostname === 'localhost' || url.hostname === '127.0.0.1')
    );
  } catch {
    return false;
  }
}
