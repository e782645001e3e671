// The console API origins of the two build profiles, shared by the client's settings and the
// development server's relay.
export const SANDBOX_CONSOLE_API_ORIGIN = 'https://127.0.0.1:8443';
export const RELEASE_CONSOLE_API_ORIGIN = 'https://console.velcor.cloud';

/** The console API origin of a build profile ("release", or anything else for the sandbox). */
export function consoleApiOriginFor(profile: string | undefined): string {
  return profile === 'release' ? RELEASE_CONSOLE_API_ORIGIN : SANDBOX_CONSOLE_API_ORIGIN;
}
