import type { ReactNode } from 'react';
import { ErrorBoundary } from 'react-error-boundary';
import { useLocation, useNavigate } from 'react-router';
import { RootErrorView } from '@/components/root-error-view';
import { ScreenErrorView } from '@/components/screen-error-view';

function report(where: string) {
  return (error: unknown) => console.error(`[Orlune] ${where} could not be drawn:`, error);
}

/** The route the page opened on carries this key; any later one was reached by navigation. */
const FIRST_LOCATION_KEY = 'default';

/**
 * A screen that fails to draw is replaced by a notice with a way back and a reload; the frame
 * around it (sidebar, window controls) stays. Going anywhere else draws afresh.
 */
export function ScreenBoundary({ children }: { children: ReactNode }) {
  const location = useLocation();
  const navigate = useNavigate();
  const back = () => {
    if (location.key === FIRST_LOCATION_KEY) void navigate('/', { replace: true });
    else void navigate(-1);
  };
  return (
    <ErrorBoundary
      resetKeys={[location.key]}
      onError={report('a screen')}
      fallback={<ScreenErrorView onBack={back} onReload={() => window.location.reload()} />}
    >
      {children}
    </ErrorBoundary>
  );
}

/** The last line: whatever fails above every screen leaves a window that can be reloaded. */
export function RootBoundary({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary onError={report('the window')} fallback={<RootErrorView />}>
      {children}
    </ErrorBoundary>
  );
}
