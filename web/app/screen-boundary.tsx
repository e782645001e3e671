import type { ReactNode } from 'react';
import { ErrorBoundary } from 'react-error-boundary';
import { useLocation, useNavigate } from 'react-router';
import { ScreenErrorView } from '@/components/screen-error-view';
import { report } from './report-draw-error';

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
