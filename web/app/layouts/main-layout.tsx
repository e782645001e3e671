import { Outlet } from 'react-router';
import { DeepLinkReturn } from '@/features/auth';
import { MainFrame } from '@/features/sidebar';
import { ScreenBoundary } from '../error-boundaries';

/** The frame of the signed-in screens; the pages render in its content area. */
export function MainLayout() {
  return (
    <MainFrame>
      <DeepLinkReturn />
      <ScreenBoundary>
        <Outlet />
      </ScreenBoundary>
    </MainFrame>
  );
}
