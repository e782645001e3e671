// Waiting for the browser to come back to the shell's loopback listener at the end of sign-in.
import { abortError } from './abort';

export const LOOPBACK_CALLBACK_EVENT = 'oauth-loopback-callback';
export const LOOPBACK_ERROR_EVENT = 'oauth-loopback-error';
/** How long the loopback flow waits for the browser to come back. */
export const LOOPBACK_TIMEOUT_MS = 600_000;
export const LOOPBACK_TIMEOUT_MESSAGE = 'OAuth: время ожидания (10 мин)';

/** The shell's one-shot listener on the redirect URI's port, and its two events. */
export interface LoopbackListener {
  /** Subscribes to an event of the listener; resolves the function that ends the subscription. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  /** Starts listening on the redirect URI's port. */
  begin(redirectUri: string): Promise<void>;
  /** Stops the listener on the redirect URI's port; resolves once the port is free again. */
  cancel(redirectUri: string): Promise<void>;
}

/** The loopback event's failure payload as a message. */
function loopbackErrorMessage(payload: unknown): string {
  return typeof payload === 'string' ? payload : JSON.stringify(payload);
}

/**
 * Subscribes to both loopback events, starts the listener and then `openBrowser`; resolves the
 * redirect URL that reached the listener. Whatever settles first ends the subscriptions and the
 * timer, and later events change nothing. An abort through `signal` stops the listener and fails
 * with an "AbortError" once its port is free again.
 */
export function awaitLoopbackRedirect(
  listener: LoopbackListener,
  redirectUri: string,
  openBrowser: () => Promise<void>,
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
    // listener is gone, so a new attempt finds the port free. A failing stop leaves the
    // listener to its own deadline.
    const cancel = () =>
      finish(
        () =>
          void listener
            .cancel(redirectUri)
            .catch(() => {})
            .then(() => reject(abortError())),
      );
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
          await listener.listen(LOOPBACK_CALLBACK_EVENT, (payload) =>
            finish(() => resolve(String(payload))),
          ),
        );
        keep(
          await listener.listen(LOOPBACK_ERROR_EVENT, (payload) =>
            fail(loopbackErrorMessage(payload)),
          ),
        );
        if (settled) {
          return;
        }
        timer = setTimeout(() => fail(LOOPBACK_TIMEOUT_MESSAGE), LOOPBACK_TIMEOUT_MS);
        await listener.begin(redirectUri);
        if (!settled) {
          await openBrowser();
        }
      } catch (error) {
        fail(error instanceof Error ? error.message : String(error));
      }
    })();
  });
}
