import { UNSAFE_createBrowserHistory } from 'react-router';

type PageHistory = ReturnType<typeof UNSAFE_createBrowserHistory>;

/**
 * The browser history for the router, with one difference: when the page may
 * not move its history entry to another path (inside the shell, pages of the
 * app's own scheme are held to their path), a replace loads the address as a
 * full page, as the router already does for a refused push.
 */
export function createPageHistory(): PageHistory {
  const history = UNSAFE_createBrowserHistory({ v5Compat: true });
  const replace = history.replace.bind(history);
  history.replace = (to, state) => {
    try {
      replace(to, state);
    } catch (error) {
      if (!(error instanceof DOMException) || error.name !== 'SecurityError') {
        throw error;
      }
      window.location.replace(history.createHref(to));
    }
  };
  return history;
}
