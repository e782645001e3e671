import { Outlet } from 'react-router';
import { MainFrame } from '@/features/sidebar';
import { useDeepLinkReturn } from './deep-link-return';

/** The frame of the signed-in screens; the pages render in its content area. */
export function MainLayout() {
  useDeepLinkReturn();
  return (
    <MainFrame>
      <Outlet />
    </MainFrame>
  );
}
