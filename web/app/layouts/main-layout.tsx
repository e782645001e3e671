import { Outlet } from 'react-router';
import { DeepLinkReturn } from '@/features/auth';
import { MainFrame } from '@/features/sidebar';
import { ScreenBoundary } from '../screen-boundary';
import { SidebarProfileEntry } from './sidebar-profile-entry';

/** The frame of the signed-in screens; the pages render in its content area. */
export function MainLayout() {
  return (
    <MainFrame profile={<SidebarProfileEntry />}>
      <DeepLinkReturn />
      <ScreenBoundary>
        <Outlet />
      </ScreenBoundary>
    </MainFrame>
  );
}
