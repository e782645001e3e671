import '@fontsource-variable/inter';
import './globals.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { unstable_HistoryRouter as HistoryRouter } from 'react-router';
import { initI18n } from './translations';
import { AppRoutes, preloadRoute } from './app-routes';
import { canonicalPath } from './canonical-path';
import { createPageHistory } from './page-history';
import { RootBoundary } from './root-boundary';
import { RootLayout } from './root-layout';
import { prepareStartUp } from './start-up';

initI18n();
prepareStartUp();

preloadRoute(canonicalPath(window.location.pathname));

const container = document.getElementById('root');
if (!container) {
  throw new Error('Orlune: the page has no #root element');
}

// The pre-rendered loading view is replaced, not hydrated: the client's first
// render is the same view until the route's code has arrived.
createRoot(container).render(
  <StrictMode>
    <RootBoundary>
      <RootLayout>
        <HistoryRouter history={createPageHistory()}>
          <AppRoutes />
        </HistoryRouter>
      </RootLayout>
    </RootBoundary>
  </StrictMode>,
);
