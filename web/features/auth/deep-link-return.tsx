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

/**
 * Finishes a sign-in that comes back as a deep link (inside the shell, when the redirect URI is
 * not a loopback address): the links the application was opened with, then every new one while
 * the main layout is mounted. Renders nothing.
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
      if (handlingReturn || url === undefined) {
        return;
      }
      handlingReturn = true;
      void (async () => {
        try {
          await (await getAuthClient()).completeLogin(url);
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
