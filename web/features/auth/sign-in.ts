// The sign-in action behind the login button, in its three flows: inside the shell through the
// loopback listener or a deep link, outside it through a browser tab and the return page.
import {
  AuthClient,
  abortError,
  compiledAuthConfig,
  effectiveRedirectUri,
  isLoopbackRedirectUri,
  type AuthConfig,
} from '@/lib/auth';
import { invoke, isInsideShell, listen, loadFacility, openUrl } from '@/lib/bridge';

export const LOOPBACK_CALLBACK_EVENT = 'oauth-loopback-callback';
export const LOOPBACK_ERROR_EVENT = 'oauth-loopback-error';
/** How long the loopback flow waits for the browser to come back. */
export const LOOPBACK_TIMEOUT_MS = 600_000;
export const LOOPBACK_TIMEOUT_MESSAGE = 'OAuth: время ожидания (10 мин)';
export const SIGN_IN_RUNNING_MESSAGE =
  'Вход уже запущен. Дождитесь открытия браузера; не нажимайте Login повторно.';

export interface SignInResult {
  /** The sign-in continues (or continued) in the system browser or another tab. */
  external: true;
}

function insideShell(): boolean {
  try {
    return isInsideShell();
  } catch {
    return false;
  }
}

/** At most one loopback sign-in per page. */
let loopbackRunning = false;
/** Aborts the running loopback sign-in of this page. */
let runningAttempt: AbortController | null = null;

/**
 * Gives up the loopback sign-in that waits for the browser: the shell's listener is stopped and
 * the attempt fails with an "AbortError" once its port is free again. Nothing when none runs.
 */
export function cancelSignIn(): void {
  runningAttempt?.abort();
}

/** Stops the shell's listener; a failure leaves it to its own deadline. */
async function stopListener(redirectUri: string): Promise<void> {
  try {
    await invoke('oauth_cancel_loopback', { redirectUri });
  } catch {
    // Nothing more can be done from the page.
  }
}

/** Opens the address in the system browser; a refusal fails the caller. */
async function openInSystemBrowser(url: string): Promise<void> {
  await (await loadFacility('opener')).openUrl(url);
}

/** The loopback event's failure payload as a message. */
function loopbackErrorMessage(payload: unknown): string {
  return typeof payload === 'string' ? payload : JSON.stringify(payload);
}

/**
 * Subscribes to both loopback events, starts the listener and sends the browser to the identity
 * service; resolves the redirect URL that reached the listener. Whatever settles first ends the
 * subscriptions and the timer, and later events change nothing.
 */
function awaitLoopbackRedirect(
  authorizationUrl: string,
  redirectUri: string,
  signal: AbortSignal,
): Promise<string> {
  return new Promise<string>((resolve, reject) => {
    const unsubscribe: (() => void)[] = [];
    let settled = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const finish = (outcome: () => void) => {
      if (settled) {
        return;
      }
      settled = true;
      clearTimeout(timer);
      for (const stop of unsubscribe.splice(0)) {
        stop();
      }
      outcome();
    };
    const fail = (message: string) => finish(() => reject(new Error(message)));
    // A cancel settles at once, so later events change nothing, and fails the attempt once the
    // listener is gone, so a new attempt finds the port free.
    const cancel = () =>
      finish(() => void stopListener(redirectUri).then(() => reject(abortError())));
    if (signal.aborted) {
      cancel();
      return;
    }
    signal.addEventListener('abort', cancel, { once: true });
    unsubscribe.push(() => signal.removeEventListener('abort', cancel));
    const keep = (stop: () => void) => {
      if (settled) {
        stop();
      } else {
        unsubscribe.push(stop);
      }
    };

    void (async () => {
      try {
        keep(
          await listen<unknown>(LOOPBACK_CALLBACK_EVENT, (payload) =>
            finish(() => resolve(String(payload))),
          ),
        );
        keep(
          await listen<unknown>(LOOPBACK_ERROR_EVENT, (payload) =>
            fail(loopbackErrorMessage(payload)),
          ),
        );
        if (settled) {
          return;
        }
        timer = setTimeout(() => fail(LOOPBACK_TIMEOUT_MESSAGE), LOOPBACK_TIMEOUT_MS);
        await invoke('oauth_begin_loopback', { redirectUri });
        if (!settled) {
          await openInSystemBrowser(authorizationUrl);
        }
      } catch (error) {
        fail(error instanceof Error ? error.message : String(error));
      }
    })();
  });
}

async function loopbackSignIn(client: AuthClient, redirectUri: string): Promise<SignInResult> {
  if (loopbackRunning) {
    throw new Error(SIGN_IN_RUNNING_MESSAGE);
  }
  loopbackRunning = true;
  const attempt = new AbortController();
  runningAttempt = attempt;
  const { signal } = attempt;
  try {
    const { authorizationUrl } = await client.prepareLogin({ signal });
    const returned = await awaitLoopbackRedirect(authorizationUrl, redirectUri, signal);
    // The pending request is still in memory: reading the store again could only lose it.
    await client.completeLogin(returned, { skipHydrateSignInStateBeforeSignin: true, signal });
    return { external: true };
  } finally {
    loopbackRunning = false;
    if (runningAttempt === attempt) {
      runningAttempt = null;
    }
  }
}

/**
 * Starts a sign-in with the flow that fits where the page runs. The loopback flow ends signed in;
 * the other two end once the browser was sent off, and finish on the way back.
 */
export async function signIn(
  client: AuthClient,
  config: AuthConfig = compiledAuthConfig(),
): Promise<SignInResult> {
  const redirectUri = effectiveRedirectUri(config, insideShell);
  if (insideShell()) {
    if (isLoopbackRedirectUri(redirectUri)) {
      return loopbackSignIn(client, redirectUri);
    }
    const { authorizationUrl } = await client.prepareLogin();
    await openInSystemBrowser(authorizationUrl);
    return { external: true };
  }
  const { authorizationUrl } = await client.prepareLogin();
  await openUrl(authorizationUrl, { fallback: 'new-tab-or-navigate' });
  return { external: true };
}
