import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { getAuthClient } from '@/lib/auth';
import { invalidateAuthSession } from './auth-session-query';
import { failureMessage } from './navigation';

export const RETURN_FAILED_MESSAGE = 'Не удалось завершить вход';

export type ReturnState =
  { status: 'pending' } | { status: 'success' } | { status: 'error'; message: string };

/** Exchanges the code of this page's own address once, and tells how it went. */
export function useReturnExchange(): ReturnState {
  const queryClient = useQueryClient();
  const [state, setState] = useState<ReturnState>({ status: 'pending' });
  // One exchange per mount, even when the effect runs again for the same mount.
  const exchange = useRef<Promise<ReturnState> | null>(null);

  useEffect(() => {
    let mounted = true;
    exchange.current ??= (async (): Promise<ReturnState> => {
      try {
        await (await getAuthClient()).completeLogin(window.location.href);
        return { status: 'success' };
      } catch (error) {
        return { status: 'error', message: failureMessage(error, RETURN_FAILED_MESSAGE) };
      } finally {
        await invalidateAuthSession(queryClient);
      }
    })();
    void exchange.current.then((outcome) => {
      if (mounted) {
        setState(outcome);
      }
    });
    return () => {
      mounted = false;
    };
  }, [queryClient]);

  return state;
}

export const CLOSE_AFTER_SECONDS = 3;

/**
 * Counts the seconds down from 3 once `started`, and closes the tab 3000 ms after the start.
 * Answers the seconds left.
 */
export function useClosingCountdown(started: boolean): number {
  const [left, setLeft] = useState(CLOSE_AFTER_SECONDS);
  useEffect(() => {
    if (!started) {
      return;
    }
    const tick = setInterval(() => setLeft((seconds) => Math.max(0, seconds - 1)), 1000);
    const close = setTimeout(() => window.close(), CLOSE_AFTER_SECONDS * 1000);
    return () => {
      clearInterval(tick);
      clearTimeout(close);
    };
  }, [started]);
  return left;
}
