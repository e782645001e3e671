import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { LoadingView } from '@/components/loading-view';
import { exchangeReturnedCode, getAuthClient, type AuthClient } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';
import { failureMessage, loginErrorPath } from './navigation';

function sessionMarkers(): Storage | undefined {
  try {
    return window.sessionStorage;
  } catch {
    return undefined;
  }
}

async function hasValidToken(client: AuthClient): Promise<boolean> {
  await client.initialize();
  return client.ensureValidAccessToken();
}

/**
 * Lets the signed-in screens through once a usable access token exists: finishes a sign-in that
 * came back to this address, or sends the user to the login page. While it decides it shows the
 * loading view (not while the opening refresh of a token that is still good runs); once open, it
 * checks again whenever the page becomes visible.
 */
export function AuthGate({ children }: { children?: ReactNode }) {
  const [open, setOpen] = useState(false);
  const navigate = useNavigate();
  const queryClient = useQueryClient();

  useEffect(() => {
    let mounted = true;
    const toLogin = (path: string) => {
      if (mounted) {
        void navigate(path, { replace: true });
      }
    };
    void (async () => {
      const client = await getAuthClient();
      const query = new URLSearchParams(window.location.search);
      const error = query.get('error');
      if (error !== null) {
        toLogin(loginErrorPath(query.get('error_description') || error || 'OAuth error'));
        return;
      }
      if (query.has('code')) {
        try {
          const outcome = await exchangeReturnedCode(
            client,
            window.location.href,
            sessionMarkers(),
          );
          if (outcome === 'exchanged') {
            await invalidateAuthSession(queryClient);
          }
        } catch (failure) {
          toLogin(loginErrorPath(failureMessage(failure, 'Sign-in failed')));
          return;
        }
        if (mounted) {
          void navigate('/', { replace: true, preventScrollReset: true });
          setOpen(true);
        }
        return;
      }
      // A stored token that is good as it is opens the screens at once; the window's opening
      // refresh then runs behind them, and a rejected one still ends on the login page.
      const openAtOnce = await client.restoreStoredTokens();
      if (openAtOnce && mounted) {
        setOpen(true);
      }
      const valid = await hasValidToken(client).catch(() => false);
      if (!mounted) {
        return;
      }
      if (valid) {
        setOpen(true);
      } else {
        if (openAtOnce) {
          await invalidateAuthSession(queryClient);
        }
        toLogin('/login');
      }
    })();
    return () => {
      mounted = false;
    };
  }, [navigate, queryClient]);

  useEffect(() => {
    if (!open) {
      return;
    }
    let mounted = true;
    const recheck = () => {
      if (document.visibilityState !== 'visible') {
        return;
      }
      void (async () => {
        const valid = await hasValidToken(await getAuthClient()).catch(() => false);
        await invalidateAuthSession(queryClient);
        if (mounted && !valid) {
          void navigate('/login', { replace: true });
        }
      })();
    };
    document.addEventListener('visibilitychange', recheck);
    return () => {
      mounted = false;
      document.removeEventListener('visibilitychange', recheck);
    };
  }, [open, navigate, queryClient]);

  return open ? children : <LoadingView />;
}
