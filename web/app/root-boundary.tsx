import type { ReactNode } from 'react';
import { ErrorBoundary } from 'react-error-boundary';
import { RootErrorView } from '@/components/root-error-view';
import { report } from './report-draw-error';

/** The last line: whatever fails above every screen leaves a window that can be reloaded. */
export function RootBoundary({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary onError={report('the window')} fallback={<RootErrorView />}>
      {children}
    </ErrorBoundary>
  );
}
