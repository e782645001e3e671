import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { AUTH_SESSION_QUERY_KEY, getAuthClient } from '@/lib/auth';
import { getCurrentDeepLinks, isInsideShell, onDeepLinks } from '@/lib/bridge';

// One return at a time in a page.
let handling = false;

// The links the application was opened with are handed out again after the full load that ends a
// return; one already handled in this window is not handled twice.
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
 * Inside the shell, completes a sign-in that comes back through an "orlune:" link: the links the
 * application was opened with, then every newly opened one, while the main layout is mounted.
 */
export function useDeepLinkReturn(): void {
  const queryClient = useQueryClient();
  useEffect(() => {
    if (!isInsideShell()) {
      return;
    }
    let active = true;
    let unlisten: (() => void) | undefined;

    const handle = async (urls: readonly unknown[] | null) => {
      const url = urls?.find(
        (candidate): candidate is string =>
          typeof candidate === 'string' &&
          (candidate.includes('code=') || candidate.includes('error=')),
      );
      if (url === undefined || handling || alreadyHandled(url)) {
        return;
      }
      handling = true;
      markHandled(url);
      try {
        await (await getAuthClient()).completeLogin(url);
        await queryClient.invalidateQueries({ queryKey: [AUTH_SESSION_QUERY_KEY] });
        window.location.assign('/');
      } catch (error: unknown) {
        handling = false;
        const message = error instanceof Error ? error.message : String(error);
        window.location.assign(`/login?error=${encodeURIComponent(message)}`);
      }
    };

    void (async () => {
      await handle(await getCurrentDeepLinks());
      const stop = await onDeepLinks((urls) => void handle(urls));
      if (active) unlisten = stop;
      else stop();
    })();
    return () => {
      active = false;
      unlisten?.();
    };
  }, [queryClient]);
}
