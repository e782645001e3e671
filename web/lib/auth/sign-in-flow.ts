// The sign-in behind the login button, in its three flows: inside the shell through the loopback
// listener or a deep link, outside it through a browser tab and the return page.
import { isLoopbackRedirectUri } from './config';
import { awaitLoopbackRedirect, type LoopbackListener } from './loopback-redirect';
import type { TokenRecord } from './token-record';

export const SIGN_IN_RUNNING_MESSAGE =
  'Вход уже запущен. Дождитесь открытия браузера; не нажимайте Login повторно.';

export interface SignInResult {
  /** The sign-in continues (or continued) in the system browser or another tab. */
  external: true;
}

/** The client's steps a sign-in is made of. */
export interface SignInSteps {
  prepareLogin(options: { signal?: AbortSignal }): Promise<{ authorizationUrl: string }>;
  completeLogin(
    url: string,
    options: { signal: AbortSignal; skipHydrateSignInStateBeforeSignin: true },
  ): Promise<TokenRecord>;
}

export interface SignInWays {
  redirectUri: string;
  /** Inside the shell: the listener that catches a loopback redirect. */
  loopback?: LoopbackListener | undefined;
  /** Sends the browser to the identity service's authorization page. */
  openAuthorizationPage: (url: string) => Promise<void>;
}

/** One page's sign-ins: at most one loopback sign-in runs at a time. */
export class SignInFlow {
  readonly #steps: SignInSteps;
  readonly #ways: SignInWays;
  /** Aborts the running loopback sign-in; null when none runs. */
  #running: AbortController | null = null;

  constructor(steps: SignInSteps, ways: SignInWays) {
    this.#steps = steps;
    this.#ways = ways;
  }

  /**
   * Starts a sign-in with the flow that fits where the page runs. The loopback flow ends signed
   * in; the other two end once the browser was sent off, and finish on the way back.
   */
  async start(): Promise<SignInResult> {
    const { loopback, redirectUri } = this.#ways;
    if (loopback && isLoopbackRedirectUri(redirectUri)) {
      return this.#loopbackSignIn(loopback, redirectUri);
    }
    const { authorizationUrl } = await this.#steps.prepareLogin({});
    await this.#ways.openAuthorizationPage(authorizationUrl);
    return { external: true };
  }

  /**
   * Gives up the loopback sign-in that waits for the browser: the shell's listener is stopped and
   * the attempt fails with an "AbortError" once its port is free again. Nothing when none runs.
   */
  cancel(): void {
    this.#running?.abort();
  }

  async #loopbackSignIn(listener: LoopbackListener, redirectUri: string): Promise<SignInResult> {
    if (this.#running) {
      throw new Error(SIGN_IN_RUNNING_MESSAGE);
    }
    const attempt = new AbortController();
    this.#running = attempt;
    const { signal } = attempt;
    try {
      const { authorizationUrl } = await this.#steps.prepareLogin({ signal });
      const returned = await awaitLoopbackRedirect(
        listener,
        redirectUri,
        () => this.#ways.openAuthorizationPage(authorizationUrl),
        signal,
      );
      // The pending request is still in memory: reading the store again could only lose it.
      await this.#steps.completeLogin(returned, {
        skipHydrateSignInStateBeforeSignin: true,
        signal,
      });
      return { external: true };
    } finally {
      this.#running = null;
    }
  }
}
