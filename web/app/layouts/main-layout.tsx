import { Outlet } from 'react-router';
import { DeepLinkReturn } from '@/features/auth';
import { MainFrame } from '@/features/sidebar';
import { ScreenBoundary } from '../screen-boundary';
import { DesktopNotifications } from './desktop-notifications';
import { SidebarProfileEntry } from './sidebar-profile-entry';

/** The frame of the signed-in screens; the pages render in its content area. */
export function MainLayout() {
  return (
    <MainFrame profile={<SidebarProfileEntry />}>
      <DeepLinkReturn />
      <DesktopNotifications />
      <ScreenBoundary>
        <Outlet />
      </ScreenBoundary>
    </MainFrame>
  );
}
