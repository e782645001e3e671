// The compiled-in settings of the web client: the console API origin, the identity service and
// the hosts of pictures and legal documents. The profile is fixed when the client is built
// (VITE_ORLUNE_PROFILE=release for the production hosts); the development default points at the
// local sandbox platform. Nothing here can be changed at run time.

import { RELEASE_CONSOLE_API_ORIGIN, SANDBOX_CONSOLE_API_ORIGIN } from './console-origins';

export interface SignInSettings {
  /** The identity service's issuer URL. */
  readonly authority: string;
  readonly clientId: string;
  readonly redirectUri: string;
  readonly scope: string;
}

export interface AppConfig {
  /** HTTPS origin of the console API (no trailing slash). */
  readonly consoleApiOrigin: string;
  readonly signIn: SignInSettings;
  /** Origin of the media host (no trailing slash); pictures live under its own paths. */
  readonly mediaHost: string;
  readonly documentationHost: string;
  readonly fileHost: string;
}

const SIGN_IN_CLIENT = {
  clientId: 'orlune',
  redirectUri: 'http://localhost:8877/callback',
  scope: 'openid profile',
} as const;

const SANDBOX_ORIGIN = SANDBOX_CONSOLE_API_ORIGIN;

// Two separate values, so that the build keeps only the chosen profile's addresses.
const sandboxProfile: AppConfig = {
  consoleApiOrigin: SANDBOX_ORIGIN,
  signIn: { authority: `${SANDBOX_ORIGIN}/auth/system/openid`, ...SIGN_IN_CLIENT },
  mediaHost: SANDBOX_ORIGIN,
  documentationHost: SANDBOX_ORIGIN,
  fileHost: SANDBOX_ORIGIN,
};

const releaseProfile: AppConfig = {
  consoleApiOrigin: RELEASE_CONSOLE_API_ORIGIN,
  signIn: { authority: 'https://id.velcor.cloud/auth/system/openid', ...SIGN_IN_CLIENT },
  mediaHost: 'https://media.velcor.cloud',
  documentationHost: 'https://velcor.cloud',
  fileHost: 'https://files.velcor.cloud',
};

export const appConfig: AppConfig =
  import.meta.env.VITE_ORLUNE_PROFILE === 'release' ? releaseProfile : sandboxProfile;
