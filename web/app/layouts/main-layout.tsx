import { Outlet } from 'react-router';
import { DeepLinkReturn } from '@/features/auth';
import { useTheme } from '@/lib/theme';

/** The frame of the signed-in screens; the pages render in its content area. */
export function MainLayout() {
  const { tokens } = useTheme();
  return (
    <div
      data-layout="main"
      style={{ display: 'flex', height: '100%', background: tokens.backgrounds.level1 }}
    >
      <DeepLinkReturn />
      <div data-layout-content="" style={{ flex: 1, minWidth: 0, height: '100%' }}>
        <Outlet />
      </div>
    </div>
  );
}
