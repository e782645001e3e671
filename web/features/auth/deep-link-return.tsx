import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { getAuthClient } from '@/lib/auth';
import { getCurrentDeepLinks, isInsideShell, onDeepLinks } from '@/lib/bridge';
import { invalidateAuthSession } from './auth-session-query';
import { failureMessage, loadFullPage, loginErrorPath } from './navigation';

/** One sign-in result at a time per page; results delivered meanwhile are ignored. */
let handlingReturn = false;

function isSignInResult(url: string): boolean {
  return url.includes('code=') || url.includes('error=');
}

// The links the application was opened with are handed out again to the page that a finished
// return loads; the one already taken in this window is not exchanged a second time.
const HANDLED_KEY = 'orlune.deep-link.handled';

function alreadyHandled(url: string): boolean {
  try {
    return sessionStorage.getItem(HANDLED_KEY) === url;
  } catch {
    return false;
  }
}

function markHandled(url: string): void {
  try {
    sessionStorage.setItem(HANDLED_KEY, url);
  } catch {
    // Without session storage a repeated link fails its exchange and ends on the login page.
  }
}

/**
 * Finishes a sign-in that comes back as a deep link (inside the shell, when the redirect URI is
 * not a loopback address): the links the application was opened with, then every new one while
 * the main layout is mounted. A sign-in result is taken only while a sign-in waits for it;
 * otherwise it is ignored. Renders nothing.
 */
export function DeepLinkReturn() {
  const queryClient = useQueryClient();

  useEffect(() => {
    if (!isInsideShell()) {
      return;
    }
    let mounted = true;
    let unsubscribe: (() => void) | undefined;

    const handle = (urls: string[] | null) => {
      const url = urls?.find(isSignInResult);
      if (handlingReturn || url === undefined || alreadyHandled(url)) {
        return;
      }
      handlingReturn = true;
      void (async () => {
        try {
          const client = await getAuthClient();
          // A result that no sign-in of this page waits for is a stray or forged link: acting
          // on it would reload the page under whatever the user is doing.
          if (!(await client.awaitsReturn(url))) {
            handlingReturn = false;
            return;
          }
          markHandled(url);
          await client.completeLogin(url);
        } catch (error) {
          handlingReturn = false;
          loadFullPage(loginErrorPath(failureMessage(error, 'Sign-in failed')));
          return;
        }
        await invalidateAuthSession(queryClient);
        loadFullPage('/');
      })();
    };

    void (async () => {
      handle(await getCurrentDeepLinks());
      const stop = await onDeepLinks(handle);
      if (mounted) {
        unsubscribe = stop;
      } else {
        stop();
      }
    })();
    return () => {
      mounted = false;
      unsubscribe?.();
    };
  }, [queryClient]);

  return null;
}
