// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import {
  act,
  cleanup,
  configure,
  fireEvent,
  render,
  screen,
  waitFor,
} from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';
import {
  ISSUER,
  installFakeIdentity,
  json,
  type FakeIdentity,
} from '@/lib/auth/testing/fake-identity';
import { SIGN_IN_STATE_SAVE_DELAY_MS } from '@/lib/auth/storage';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { authRu } from './translations';

// The compiled-in identity service is the test's fake one.
vi.mock('@/lib/app-config', () => ({
  appConfig: {
    consoleApiOrigin: 'https://console.test',
    signIn: {
      // The fake identity service's issuer (the factory runs before any import).
      authority: 'https://id.test/auth/system/openid',
      clientId: 'orlune',
      redirectUri: 'http://localhost:8877/callback',
      scope: 'openid profile',
    },
    mediaHost: 'https://media.test',
    documentationHost: 'https://docs.test',
    fileHost: 'https://files.test',
  },
}));

// Full page loads are recorded instead of made.
const pageLoads = vi.hoisted(() => [] as string[]);
vi.mock('./navigation', async (original) => ({
  ...(await original<typeof import('./navigation')>()),
  loadFullPage: (path: string) => void pageLoads.push(path),
}));

initTranslations({ ru: { translation: { ...sharedRu, ...authRu } } });
// Every test loads the screens' code afresh, which is slow on a busy machine.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 10_000 });

const REDIRECT = 'http://localhost:8877/callback';
const FAR = () => Math.floor(Date.now() / 1000) + 3600;

let identity: FakeIdentity;
let shell: FakeShell | undefined;

beforeEach(() => {
  // Every test is a fresh page: one sign-in client and one running mark per page.
  vi.resetModules();
  identity = installFakeIdentity();
  pageLoads.length = 0;
  localStorage.clear();
  sessionStorage.clear();
  window.history.replaceState(null, '', '/');
});

afterEach(async () => {
  // A page's pending sign-in is saved a moment after it changes: that save lands in its own
  // test's store file, not in the next test's.
  vi.useRealTimers();
  await new Promise((resolve) => setTimeout(resolve, SIGN_IN_STATE_SAVE_DELAY_MS * 2));
  cleanup();
  identity.restore();
  shell?.remove();
  shell = undefined;
  vi.useRealTimers();
});

function signedIn(record: Record<string, unknown> = {}) {
  localStorage.setItem(
    '@orlune/auth-tokens',
    JSON.stringify({ accessToken: 'stored', expiresAt: FAR(), ...record }),
  );
}

function Where() {
  const { pathname, search } = useLocation();
  return <output data-where="">{pathname + search}</output>;
}

function where(): string {
  return document.querySelector('[data-where]')?.textContent ?? '';
}

async function page(path: string, routes: ReactNode, queryClient = new QueryClient()) {
  // The theme of this page load, the one its screens read.
  const { ThemeProvider } = await import('@/lib/theme');
  return render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={[path]}>
          {routes}
          <Where />
        </MemoryRouter>
      </QueryClientProvider>
    </ThemeProvider>,
  );
}

/** A sign-in started by `begin`, its authorization request's state once the browser has it. */
async function pendingState(opened: () => string[]): Promise<string> {
  await waitFor(() => expect(opened()).toHaveLength(1));
  return new URL(opened()[0] ?? '').searchParams.get('state') ?? '';
}

describe('login page', () => {
  async function loginPage(path = '/login', queryClient = new QueryClient()) {
    const { LoginScreen } = await import('./login-screen');
    return page(
      path,
      <Routes>
        <Route path="/login" element={<LoginScreen />} />
        <Route path="/" element={<p>start page</p>} />
      </Routes>,
      queryClient,
    );
  }

  it('shows its texts, the logo and the links, which open through the shell', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    await loginPage();
    const button = await screen.findByRole('button', { name: 'Вход по Velcor ID' });
    expect(button).toHaveProperty('disabled', false);
    expect(screen.getByAltText('Логотип Velcor').getAttribute('src')).toBe('/velcor-logo.svg');
    expect(screen.getByText('Для продолжения работы, авторизуйтесь через Velcor ID.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Условиями использования' }));
    fireEvent.click(screen.getByRole('button', { name: 'Политикой конфиденциальности' }));
    await waitFor(() =>
      expect(
        shell?.calls.filter((c) => c.cmd === 'opener.open_url').map((c) => c.args.url),
      ).toEqual([
        'https://docs.test/docs/console/ug/topics/concepts__agreement',
        'https://files.test/docs/legal/security/cybersecurity-pd/confidentiality-policy.pdf',
      ]),
    );
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the error of the address in its pill', async () => {
    await loginPage(`/login?error=${encodeURIComponent('OAuth error: denied & gone')}`);
    expect((await screen.findByRole('alert')).textContent).toBe('OAuth error: denied & gone');
  });

  it('moves a signed-in user to the start page', async () => {
    signedIn();
    await loginPage();
    await screen.findByText('start page');
    expect(where()).toBe('/');
  });

  it('is busy while a loopback sign-in runs, says so on a second start, then moves on', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    const opened = () =>
      shell?.calls.filter((c) => c.cmd === 'opener.open_url').map((c) => String(c.args.url)) ?? [];
    const queryClient = new QueryClient();
    const first = await loginPage('/login', queryClient);
    fireEvent.click(await screen.findByRole('button', { name: 'Вход по Velcor ID' }));
    const state = await pendingState(opened);
    expect(screen.getByRole('button', { name: 'Вход по Velcor ID' })).toHaveProperty(
      'disabled',
      true,
    );

    // The login page shown afresh in the same page while the first attempt still waits.
    first.unmount();
    await loginPage('/login', queryClient);
    fireEvent.click(await screen.findByRole('button', { name: 'Вход по Velcor ID' }));
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Вход уже запущен. Дождитесь открытия браузера; не нажимайте Login повторно.',
    );
    expect(opened()).toHaveLength(1);

    // The first attempt continues and signs in; the refetched session moves the page on.
    act(() => shell?.emit('oauth-loopback-callback', `${REDIRECT}?code=c1&state=${state}`));
    await screen.findByText('start page');
    expect(identity.tokenRequests[0]?.form.get('code')).toBe('c1');
    expect(
      identity.tokenRequests.filter((r) => r.form.get('grant_type') === 'authorization_code'),
    ).toHaveLength(1);
  });

  it('offers a cancel while waiting that stops the listener and makes the button ready', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    let portFree: (stopped: boolean) => void = () => {};
    const stopping = new Promise<boolean>((resolve) => (portFree = resolve));
    shell.answer('oauth_cancel_loopback', () => stopping);
    const opened = () =>
      shell?.calls.filter((c) => c.cmd === 'opener.open_url').map((c) => String(c.args.url)) ?? [];
    await loginPage();
    expect(screen.queryByRole('button', { name: 'Отменить вход' })).toBeNull();
    fireEvent.click(await screen.findByRole('button', { name: 'Вход по Velcor ID' }));
    const state = await pendingState(opened);

    fireEvent.click(screen.getByRole('button', { name: 'Отменить вход' }));
    const cancels = () => shell?.calls.filter((c) => c.cmd === 'oauth_cancel_loopback') ?? [];
    await waitFor(() =>
      expect(cancels()).toEqual([
        { cmd: 'oauth_cancel_loopback', args: { redirectUri: REDIRECT } },
      ]),
    );
    // Busy until the shell says the port is free again.
    expect(screen.getByRole('button', { name: 'Вход по Velcor ID' })).toHaveProperty(
      'disabled',
      true,
    );
    await act(async () => portFree(true));
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Вход по Velcor ID' })).toHaveProperty(
        'disabled',
        false,
      ),
    );
    expect(screen.queryByRole('button', { name: 'Отменить вход' })).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();

    // What the old listener might still report changes nothing; a new press starts afresh.
    act(() => shell?.emit('oauth-loopback-callback', `${REDIRECT}?code=c1&state=${state}`));
    fireEvent.click(screen.getByRole('button', { name: 'Вход по Velcor ID' }));
    await waitFor(() => expect(opened()).toHaveLength(2));
    expect(identity.tokenRequests).toHaveLength(0);
    expect(shell.calls.filter((c) => c.cmd === 'oauth_begin_loopback')).toHaveLength(2);
  });
});

describe('auth gate', () => {
  async function gated(path: string) {
    const { AuthGate } = await import('./auth-gate');
    return page(
      path,
      <Routes>
        <Route
          path="/"
          element={
            <AuthGate>
              <p>signed-in screen</p>
            </AuthGate>
          }
        />
        <Route path="/login" element={<p>login page</p>} />
      </Routes>,
    );
  }

  it('shows the loading view, then the screen for a valid token', async () => {
    signedIn();
    await gated('/');
    expect(document.querySelector('[data-loading-view]')).not.toBeNull();
    await screen.findByText('signed-in screen');
  });

  it('opens on a stored token that is still good before the opening refresh answers, and leaves for the login page when that refresh is rejected', async () => {
    signedIn({ refreshToken: 'r' });
    let answer: (response: Response) => void = () => {};
    identity.answerTokens(() => new Promise<Response>((resolve) => (answer = resolve)));
    await gated('/');
    await screen.findByText('signed-in screen');
    await waitFor(() => expect(identity.tokenRequests).toHaveLength(1));
    answer(json({ error: 'invalid_grant' }, 400));
    await screen.findByText('login page');
    expect(where()).toBe('/login');
  });

  it.each([
    ['no tokens', () => {}, '/login'],
    [
      'a refresh token the service rejects',
      () => {
        signedIn({ accessToken: '', refreshToken: 'r' });
        identity.answerTokens(() => json({ error: 'invalid_grant' }, 400));
      },
      '/login',
    ],
    [
      'an error from the identity service',
      () =>
        window.history.replaceState(null, '', '/?error=access_denied&error_description=No%20way'),
      '/login?error=No%20way',
    ],
    [
      'an error without description',
      () => window.history.replaceState(null, '', '/?error=access_denied'),
      '/login?error=access_denied',
    ],
    [
      'a code with no matching pending request',
      () => window.history.replaceState(null, '', '/?code=c&state=unknown'),
      `/login?error=${encodeURIComponent('No matching state found in storage')}`,
    ],
  ])('with %s goes to the login page', async (_name, arrange, target) => {
    arrange();
    await gated('/');
    await screen.findByText('login page');
    expect(where()).toBe(target);
  });

  it('exchanges a returned code once, cleans the address and opens', async () => {
    const { getAuthClient } = await import('@/lib/auth');
    const { authorizationUrl } = await (await getAuthClient()).prepareLogin();
    const state = new URL(authorizationUrl).searchParams.get('state');
    window.history.replaceState(null, '', `/?code=c1&state=${state}`);
    await gated(`/?code=c1&state=${state}`);
    await screen.findByText('signed-in screen');
    // The router moves in a transition, after the screen shows.
    await waitFor(() => expect(where()).toBe('/'));
    // The same address reaching the gate again in this window is only cleaned.
    cleanup();
    await gated(`/?code=c1&state=${state}`);
    await screen.findByText('signed-in screen');
    expect(identity.tokenRequests).toHaveLength(1);
    expect(sessionStorage.getItem(`agent-oauth:${state}`)).toBe('1');
  });

  it('checks again when the page becomes visible, and sends a signed-out user away', async () => {
    signedIn();
    await gated('/');
    await screen.findByText('signed-in screen');
    const { getAuthClient } = await import('@/lib/auth');
    await (await getAuthClient()).logout();
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    act(() => document.dispatchEvent(new Event('visibilitychange')));
    await screen.findByText('login page');
  });
});

describe('deep-link return', () => {
  async function mountReturn() {
    const { DeepLinkReturn } = await import('./deep-link-return');
    return page('/', <DeepLinkReturn />);
  }

  it('finishes the sign-in of the link the app was opened with and loads the start page', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    const { getAuthClient } = await import('@/lib/auth');
    const { authorizationUrl } = await (await getAuthClient()).prepareLogin();
    const state = new URL(authorizationUrl).searchParams.get('state');
    shell.answer('deep_link.get_current', () => [
      'orlune://open/agent',
      `orlune://oauth?code=c1&state=${state}`,
    ]);
    await mountReturn();
    await waitFor(() => expect(pageLoads).toEqual(['/']));
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('loads the login page with the message when a newly opened link fails', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    shell.answer('deep_link.get_current', () => null);
    const { getAuthClient } = await import('@/lib/auth');
    const { authorizationUrl } = await (await getAuthClient()).prepareLogin();
    const state = new URL(authorizationUrl).searchParams.get('state');
    let subscribed = false;
    const listen = shell.bridge.listen.bind(shell.bridge);
    shell.bridge.listen = async (event, handler) => {
      const stop = await listen(event, handler);
      subscribed ||= event === 'deep-link://new-url';
      return stop;
    };
    await mountReturn();
    await waitFor(() => expect(subscribed).toBe(true));
    await act(async () => {
      shell?.emit('deep-link://new-url', [
        `orlune://oauth?error=access_denied&error_description=Denied&state=${state}`,
      ]);
      await Promise.resolve();
    });
    await waitFor(() =>
      expect(pageLoads).toEqual([`/login?error=${encodeURIComponent('OAuth error: Denied')}`]),
    );
  });

  // A result no sign-in waits for must not reload the page under a running answer.
  it.each([
    ['a code while no sign-in waits', 'orlune://oauth?code=c&state=s1', false],
    ['an error while no sign-in waits', 'orlune://oauth?error=access_denied&state=s1', false],
    ['an error without state while no sign-in waits', 'orlune://oauth?error=access_denied', false],
    ['a code of another sign-in', 'orlune://oauth?code=c&state=s1', true],
  ])('ignores %s, and takes the next real one', async (_name, stray, waiting) => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    shell.answer('deep_link.get_current', () => [stray]);
    const auth = await import('@/lib/auth');
    const client = await auth.getAuthClient();
    if (waiting) {
      await client.prepareLogin();
    }
    const check = vi.spyOn(auth.AuthClient.prototype, 'awaitsReturn');
    await mountReturn();
    await waitFor(() => expect(check).toHaveBeenCalledWith(stray));
    await expect(check.mock.results[0]?.value).resolves.toBe(false);
    expect(pageLoads).toEqual([]);
    expect(identity.tokenRequests).toHaveLength(0);

    const { authorizationUrl } = await client.prepareLogin();
    const state = new URL(authorizationUrl).searchParams.get('state');
    act(() => shell?.emit('deep-link://new-url', [`orlune://oauth?code=c1&state=${state}`]));
    await waitFor(() => expect(pageLoads).toEqual(['/']));
    expect(identity.tokenRequests).toHaveLength(1);
  });
});

describe('return page', () => {
  async function returnPage(address: string) {
    window.history.replaceState(null, '', address);
    const { OAuthReturnScreen } = await import('./oauth-return-screen');
    return page(address, <OAuthReturnScreen />);
  }

  it('finishes the sign-in, counts down and closes its tab after 3 s', async () => {
    const { getAuthClient } = await import('@/lib/auth');
    const { authorizationUrl } = await (await getAuthClient()).prepareLogin();
    const state = new URL(authorizationUrl).searchParams.get('state');
    const close = vi.spyOn(window, 'close').mockImplementation(() => {});
    vi.useFakeTimers();
    await returnPage(`/oauth-return?code=c1&state=${state}`);
    expect(screen.getByText('Завершаем вход…')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-label')).toBe('Завершение входа');
    // Each check moves the clock 50 ms, so success is seen at most 50 ms after it came.
    await vi.waitFor(() => expect(screen.getByText('Готово')).toBeTruthy());
    const chip = () => document.querySelector('[data-countdown]')?.textContent;
    const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
    expect(chip()).toBe('Вкладка закроется через 3 с');
    await advance(949);
    expect(chip()).toBe('Вкладка закроется через 3 с');
    await advance(51);
    expect(chip()).toBe('Вкладка закроется через 2 с');
    await advance(1949);
    expect(chip()).toBe('Вкладка закроется через 1 с');
    expect(close).not.toHaveBeenCalled();
    await advance(51);
    expect(chip()).toBe('Закрываем вкладку…');
    expect(close).toHaveBeenCalledTimes(1);
    expect(identity.tokenRequests).toHaveLength(1);
  });

  it('shows the failure with its message and the hint', async () => {
    await returnPage('/oauth-return?error=access_denied&error_description=Denied');
    await screen.findByText('Что-то пошло не так');
    expect(screen.getByText('OAuth error: Denied')).toBeTruthy();
    expect(screen.getByText('Закройте вкладку и попробуйте снова')).toBeTruthy();
    expect(screen.getByText('Orlune')).toBeTruthy();
  });
});

describe('sign-out', () => {
  it('inside the shell opens the end-session page, then loads the login page', async () => {
    shell = installFakeShell();
    shell.answer('opener.open_url', () => null);
    const idToken = 'header.payload.';
    shell.files.set(
      'orlune.app.json',
      new Map([
        ['orlune.auth.tokens', JSON.stringify({ accessToken: 'a', idToken, expiresAt: FAR() })],
      ]),
    );
    const { signOut } = await import('./sign-out');
    const queryClient = new QueryClient();
    const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
    await signOut(queryClient);
    const opened = shell.calls.filter((c) => c.cmd === 'opener.open_url');
    expect(opened).toHaveLength(1);
    const endSession = new URL(String(opened[0]?.args.url));
    expect(endSession.origin + endSession.pathname).toBe(`${ISSUER}/session/end`);
    expect(endSession.searchParams.get('id_token_hint')).toBe(idToken);
    expect(endSession.searchParams.get('post_logout_redirect_uri')).toBe(REDIRECT);
    expect(shell.files.get('orlune.app.json')?.has('orlune.auth.tokens')).toBe(false);
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ['ORLUNE_AUTH_SESSION'] });
    expect(pageLoads).toEqual(['/login']);
  });

  it('outside the shell asks the identity service nothing and still lands on the login page', async () => {
    signedIn({ idToken: 'header.payload.' });
    const { useSignOut } = await import('./sign-out');
    function SignOutButton() {
      const signOut = useSignOut();
      return <button onClick={() => signOut.mutate(undefined)}>Выйти</button>;
    }
    await page('/', <SignOutButton />);
    fireEvent.click(screen.getByRole('button', { name: 'Выйти' }));
    await waitFor(() => expect(pageLoads).toEqual(['/login']));
    expect(localStorage.getItem('@orlune/auth-tokens')).toBeNull();
    expect(identity.discoveryRequests).toBe(0);
  });
});
