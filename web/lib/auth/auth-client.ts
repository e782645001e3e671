// The page's sign-in client: OpenID Connect with PKCE over oidc-client-ts, plus the token
// lifecycle around it (storage, the opening refresh, scheduled and retried refreshes, sign-out).
import {
  ErrorResponse,
  Log,
  OidcClient,
  type RefreshState,
  type SigninResponse,
  type UserProfile as OidcUserProfile,
} from 'oidc-client-ts';
import { abortError, throwIfAborted, wait } from './abort';
import { DEFAULT_SCOPE, type AuthConfig } from './config';
import type { LoopbackListener } from './loopback-redirect';
import { SignInFlow, type SignInResult } from './sign-in-flow';
import { type SignInStateStorage, type TokenPersistence } from './storage';
import { copyTokenRecord, type TokenRecord, type UserProfile } from './token-record';

// The protocol library stays silent: its debug output would carry token responses.
Log.setLevel(Log.NONE);

export const OPENING_REFRESH_MARKER = 'orlune.oidc.opening-refresh-done';
/** Refresh this long before the access token expires. */
export const REFRESH_AHEAD_SECONDS = 60;
export const REFRESH_RETRY_MS = 15_000;
export const ENSURE_ATTEMPT_DELAYS_MS: readonly number[] = [0, 500, 2000];
/** A token closer than this to expiry is refreshed before it is handed out. */
export const HAND_OUT_MARGIN_SECONDS = 120;
export const END_SESSION_WAIT_MS = 1500;
/** The longest delay a timer keeps (about 24.8 days). */
const LONGEST_TIMER_MS = 2 ** 31 - 1;

/** Answers of the token endpoint after which the refresh token is useless. */
const REJECTING_ERRORS = new Set([
  'invalid_grant',
  'invalid_token',
  'invalid_client',
  'unauthorized_client',
]);

export interface AuthDependencies {
  tokenPersistence: TokenPersistence;
  signInStateStorage: SignInStateStorage;
  /** Reloads the pending sign-in requests from storage (inside the shell). */
  hydrateSignInState?: () => Promise<void>;
  /**
   * Opens an address in the system browser (inside the shell); a refusal fails with the
   * opener's message.
   */
  openExternalUrl?: (url: string) => Promise<void>;
  /** Catches the redirect of a loopback redirect URI (inside the shell). */
  loopbackListener?: LoopbackListener;
  /**
   * Shows the authorization page in a new tab, or in this page when the tab is refused (outside
   * the shell).
   */
  openInBrowserTab?: (url: string) => Promise<void>;
  /** The redirect URI in effect (configured, or derived from where the page runs). */
  redirectUri: string;
  /** The window's session storage, for the opening-refresh marker. */
  sessionStorage?: Storage | undefined;
}

export interface CompleteLoginOptions {
  signal?: AbortSignal | undefined;
  skipHydrateSignInStateBeforeSignin?: boolean | undefined;
}

function nowSeconds(): number {
  return Date.now() / 1000;
}

function nonEmpty(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export class AuthClient {
  readonly #config: AuthConfig;
  readonly #deps: AuthDependencies;
  #record: TokenRecord | null = null;
  #oidc: OidcClient | null = null;
  #refreshing: Promise<TokenRecord> | null = null;
  /** Bumped whenever the tokens are dropped, so a refresh that was running then changes nothing. */
  #generation = 0;
  #refreshTimer: ReturnType<typeof setTimeout> | undefined;
  #retryTimer: ReturnType<typeof setTimeout> | undefined;
  #authorization: AbortController | null = null;
  readonly #signInFlow: SignInFlow;

  constructor(config: AuthConfig, deps: AuthDependencies) {
    this.#config = config;
    this.#deps = deps;
    this.#signInFlow = new SignInFlow(this, {
      redirectUri: deps.redirectUri,
      loopback: deps.loopbackListener,
      openAuthorizationPage: (url) => this.#openAuthorizationPage(url),
    });
  }

  /** The protocol client; created afresh (with fresh discovery) after endpoints are forgotten. */
  #protocol(): OidcClient {
    if (!this.#oidc) {
      this.#oidc = new OidcClient({
        authority: this.#config.authority.trim(),
        client_id: this.#config.clientId.trim(),
        redirect_uri: this.#deps.redirectUri,
        post_logout_redirect_uri: this.#deps.redirectUri,
        scope: this.#config.scope.trim() || DEFAULT_SCOPE,
        response_type: 'code',
        client_authentication: 'client_secret_post',
        loadUserInfo: false,
        stateStore: this.#deps.signInStateStorage,
      });
    }
    return this.#oidc;
  }

  #forgetEndpoints(): void {
    this.#oidc = null;
  }

  #marker(): Storage | undefined {
    return this.#deps.sessionStorage;
  }

  // --- reading the state ----------------------------------------------------------------------

  getAccessToken(): string | null {
    return this.#record?.accessToken || null;
  }

  getTokenData(): TokenRecord | null {
    return this.#record ? copyTokenRecord(this.#record) : null;
  }

  getUserProfile(): UserProfile | null {
    return this.#record?.profile ? structuredClone(this.#record.profile) : null;
  }

  isAuthenticated(): boolean {
    const record = this.#record;
    if (!record?.accessToken) {
      return false;
    }
    return record.expiresAt === undefined || Math.floor(record.expiresAt - nowSeconds()) > 0;
  }

  isTokenExpiringSoon(seconds = REFRESH_AHEAD_SECONDS): boolean {
    const expiresAt = this.#record?.expiresAt;
    return expiresAt !== undefined && expiresAt - nowSeconds() <= seconds;
  }

  #hasRefreshToken(): boolean {
    return Boolean(this.#record?.refreshToken);
  }

  // --- start of a page ------------------------------------------------------------------------

  /**
   * Takes the stored token record into the page without refreshing it, and answers whether its
   * access token can be handed out as it is: valid, with a known expiry beyond the hand-out
   * margin. A page that may open on that lets `initialize` make the window's opening refresh
   * behind its first screen instead of in front of it. Never rejects: an unreadable store answers
   * false.
   */
  async restoreStoredTokens(): Promise<boolean> {
    if (this.#record === null) {
      const generation = this.#generation;
      const loaded = await this.#deps.tokenPersistence.load().catch(() => null);
      // A sign-in, a refresh or a sign-out that landed meanwhile is newer than what was read.
      if (this.#record === null && generation === this.#generation) this.#record = loaded;
    }
    return (
      this.#record?.expiresAt !== undefined &&
      this.isAuthenticated() &&
      !this.isTokenExpiringSoon(HAND_OUT_MARGIN_SECONDS)
    );
  }

  async initialize(): Promise<TokenRecord | null> {
    // Both reads go to the store at once: one round trip to the shell at start, not two.
    const before = this.#record;
    const [, loaded] = await Promise.all([
      this.#deps.hydrateSignInState?.(),
      this.#deps.tokenPersistence.load(),
    ]);
    // A refresh that landed while the store was read holds the newer tokens (the stored refresh
    // token it replaced may no longer be accepted).
    const landed = this.#record !== before ? this.#record : null;
    const record = landed ?? loaded;
    if (!record) {
      return null;
    }
    this.#record = record;
    const markers = this.#marker();
    let openingRefreshDone: boolean;
    try {
      openingRefreshDone = markers?.getItem(OPENING_REFRESH_MARKER) === '1';
    } catch {
      openingRefreshDone = false;
    }
    if (
      this.#hasRefreshToken() &&
      (!this.isAuthenticated() ||
        record.expiresAt === undefined ||
        this.isTokenExpiringSoon(REFRESH_AHEAD_SECONDS) ||
        !openingRefreshDone)
    ) {
      try {
        await this.refreshTokens();
        try {
          markers?.setItem(OPENING_REFRESH_MARKER, '1');
        } catch {
          // Without session storage every initialize refreshes.
        }
      } catch {
        // The marker stays unset, so the next initialize tries again.
      }
    }
    if (this.isAuthenticated()) {
      this.#scheduleRefresh();
      return this.getTokenData();
    }
    if (this.#hasRefreshToken()) {
      return this.getTokenData();
    }
    await this.#dropTokens();
    return null;
  }

  // --- refreshing -----------------------------------------------------------------------------

  #cancelRefreshTimer(): void {
    clearTimeout(this.#refreshTimer);
    this.#refreshTimer = undefined;
  }

  #cancelRetry(): void {
    clearTimeout(this.#retryTimer);
    this.#retryTimer = undefined;
  }

  #scheduleRefresh(): void {
    this.#cancelRefreshTimer();
    const record = this.#record;
    if (record?.expiresAt === undefined || !record.refreshToken) {
      return;
    }
    const delay = (record.expiresAt - nowSeconds() - REFRESH_AHEAD_SECONDS) * 1000;
    if (delay > LONGEST_TIMER_MS) {
      // Timers fire at once beyond this; look again when it has passed.
      this.#refreshTimer = setTimeout(() => this.#scheduleRefresh(), LONGEST_TIMER_MS);
      return;
    }
    this.#refreshTimer = setTimeout(
      () => {
        this.#refreshTimer = undefined;
        this.refreshTokens().catch(() => {});
      },
      Math.max(0, delay),
    );
  }

  #scheduleRetry(): void {
    this.#cancelRetry();
    this.#retryTimer = setTimeout(() => {
      this.#retryTimer = undefined;
      this.refreshTokens().catch(() => {});
    }, REFRESH_RETRY_MS);
  }

  /** Forgets the tokens in memory and in storage, with their timers and any running refresh. */
  async #dropTokens(): Promise<void> {
    this.#generation += 1;
    this.#record = null;
    this.#refreshing = null;
    this.#cancelRefreshTimer();
    this.#cancelRetry();
    try {
      await this.#deps.tokenPersistence.save(null);
    } catch {
      // Signed out in this page all the same; the caller's own error is what matters.
    }
  }

  /** Single-flight: every caller during a refresh receives that refresh's result. */
  refreshTokens(): Promise<TokenRecord> {
    if (this.#refreshing) {
      return this.#refreshing;
    }
    const running = this.#refresh();
    this.#refreshing = running;
    const settle = () => {
      if (this.#refreshing === running) {
        this.#refreshing = null;
      }
    };
    running.then(settle, settle);
    return running;
  }

  async #refresh(): Promise<TokenRecord> {
    const record = this.#record;
    if (!record?.refreshToken) {
      throw new Error('No refresh token. Please sign in again.');
    }
    const generation = this.#generation;
    let response: SigninResponse;
    try {
      // No scope: the refresh request carries only the token and the client id.
      const state: RefreshState = {
        refresh_token: record.refreshToken,
        ...(record.idToken ? { id_token: record.idToken } : {}),
        session_state: null,
        profile: (record.profile ?? {}) as OidcUserProfile,
      };
      response = await this.#protocol().useRefreshToken({ state });
    } catch (error) {
      if (generation === this.#generation) {
        if (error instanceof ErrorResponse && REJECTING_ERRORS.has(error.error ?? '')) {
          await this.#dropTokens();
        } else if (this.#hasRefreshToken()) {
          this.#scheduleRetry();
        }
      }
      throw error;
    }
    if (generation !== this.#generation) {
      // Signed out or a new sign-in started meanwhile: this answer belongs to nobody.
      throw abortError();
    }
    const next: TokenRecord = {
      ...record,
      accessToken: response.access_token,
      tokenType: nonEmpty(response.token_type) ?? record.tokenType ?? 'Bearer',
    };
    if (response.expires_at !== undefined) {
      next.expiresAt = response.expires_at;
    } else {
      delete next.expiresAt;
    }
    const scope = nonEmpty(response.scope) ?? record.scope;
    if (scope !== undefined) next.scope = scope;
    const refreshToken = nonEmpty(response.refresh_token);
    if (refreshToken) next.refreshToken = refreshToken;
    const idToken = nonEmpty(response.id_token);
    if (idToken && idToken !== record.idToken) {
      next.idToken = idToken;
      next.profile = { ...response.profile };
    }
    this.#record = next;
    await this.#deps.tokenPersistence.save(next);
    this.#scheduleRefresh();
    this.#cancelRetry();
    return copyTokenRecord(next);
  }

  async ensureValidAccessToken(): Promise<boolean> {
    if (
      this.isAuthenticated() &&
      !(this.#hasRefreshToken() && this.isTokenExpiringSoon(HAND_OUT_MARGIN_SECONDS))
    ) {
      return true;
    }
    if (!this.#hasRefreshToken()) {
      return false;
    }
    for (const delay of ENSURE_ATTEMPT_DELAYS_MS) {
      await wait(delay);
      try {
        await this.refreshTokens();
      } catch {
        // Judged by the state below.
      }
      if (this.isAuthenticated()) {
        return true;
      }
      if (!this.#hasRefreshToken()) {
        return false;
      }
    }
    return false;
  }

  // --- signing in -----------------------------------------------------------------------------

  /**
   * The sign-in action: inside the shell through the loopback listener (ends signed in) or the
   * system browser and a deep link, outside it through a browser tab and the return page (both
   * end once the browser was sent off).
   */
  signIn(): Promise<SignInResult> {
    return this.#signInFlow.start();
  }

  /** Gives up the loopback sign-in that waits for the browser; nothing when none runs. */
  cancelSignIn(): void {
    this.#signInFlow.cancel();
  }

  async #openAuthorizationPage(url: string): Promise<void> {
    const open = this.#deps.openExternalUrl ?? this.#deps.openInBrowserTab;
    if (!open) {
      throw new Error('No browser to open the sign-in page in');
    }
    await open(url);
  }

  /** Starts a sign-in from a clean slate: no pending requests, no tokens. */
  async prepareLogin({ signal }: { signal?: AbortSignal } = {}): Promise<{
    authorizationUrl: string;
  }> {
    const controller = new AbortController();
    if (signal) {
      if (signal.aborted) controller.abort();
      signal.addEventListener('abort', () => controller.abort(), { once: true });
    } else {
      this.#authorization = controller;
    }
    const attempt = controller.signal;
    try {
      throwIfAborted(attempt);
      await this.#deps.hydrateSignInState?.();
      await this.#deps.signInStateStorage.clear();
      throwIfAborted(attempt);
      this.#forgetEndpoints();
      await this.#dropTokens();
      throwIfAborted(attempt);
      const request = await this.#protocol().createSigninRequest({});
      await this.#deps.signInStateStorage.flush?.();
      throwIfAborted(attempt);
      return { authorizationUrl: request.url };
    } finally {
      if (this.#authorization === controller) {
        this.#authorization = null;
      }
    }
  }

  /** Aborts the pending `prepareLogin` that was started without a signal. */
  abortAuthorization(): void {
    this.#authorization?.abort();
  }

  /**
   * Whether a sign-in of this client waits for the returned redirect URL: its `state` names a
   * pending request, or, for a result without `state`, any request is pending.
   */
  async awaitsReturn(url: string): Promise<boolean> {
    await this.#deps.hydrateSignInState?.();
    let state: string | null;
    try {
      state = new URL(url, this.#deps.redirectUri).searchParams.get('state');
    } catch {
      return false;
    }
    const storage = this.#deps.signInStateStorage;
    return state === null
      ? (await storage.getAllKeys()).length > 0
      : (await storage.get(state)) !== null;
  }

  /** Exchanges the code of a returned redirect URL (or a path with its query). */
  async completeLogin(url: string, options: CompleteLoginOptions = {}): Promise<TokenRecord> {
    throwIfAborted(options.signal);
    if (!options.skipHydrateSignInStateBeforeSignin) {
      await this.#deps.hydrateSignInState?.();
    }
    const returned = new URL(url, this.#deps.redirectUri);
    const error = returned.searchParams.get('error');
    if (error !== null) {
      throw new Error(`OAuth error: ${returned.searchParams.get('error_description') || error}`);
    }
    const response = await this.#protocol().processSigninResponse(returned.href);
    throwIfAborted(options.signal);
    const record: TokenRecord = {
      accessToken: response.access_token,
      tokenType: nonEmpty(response.token_type) ?? 'Bearer',
    };
    const refreshToken = nonEmpty(response.refresh_token);
    if (refreshToken) record.refreshToken = refreshToken;
    const idToken = nonEmpty(response.id_token);
    if (idToken) record.idToken = idToken;
    if (response.expires_at !== undefined) record.expiresAt = response.expires_at;
    const scope = nonEmpty(response.scope);
    if (scope) record.scope = scope;
    record.profile = { ...response.profile };

    this.#generation += 1;
    this.#refreshing = null;
    this.#cancelRetry();
    this.#record = record;
    await this.#deps.tokenPersistence.save(record);
    await this.#deps.signInStateStorage.clear();
    this.#forgetEndpoints();
    this.#scheduleRefresh();
    return copyTokenRecord(record);
  }

  // --- signing out ----------------------------------------------------------------------------

  async logout({ signal }: { signal?: AbortSignal } = {}): Promise<void> {
    throwIfAborted(signal);
    const idToken = this.#record?.idToken;
    this.#cancelRefreshTimer();
    this.#cancelRetry();
    this.#generation += 1;
    this.#record = null;
    this.#refreshing = null;
    await this.#deps.signInStateStorage.clear();
    this.#forgetEndpoints();
    await this.#deps.tokenPersistence.save(null);

    const open = this.#deps.openExternalUrl;
    if (!idToken || !open) {
      return;
    }
    try {
      const request = await this.#protocol().createSignoutRequest({
        id_token_hint: idToken,
        post_logout_redirect_uri: this.#deps.redirectUri,
      });
      throwIfAborted(signal);
      await open(request.url);
      await wait(END_SESSION_WAIT_MS, signal);
    } catch (error) {
      if (error instanceof Error && error.name === 'AbortError') {
        throw error;
      }
      // Signed out here whatever the identity service says.
    }
  }
}
