import { Outlet } from 'react-router';
import { DeepLinkReturn } from '@/features/auth';
import { ScreenBoundary } from '../screen-boundary';

/**
 * The sign-in routes render on their own, without the main layout. A signed-out user waits on
 * the login page, so a sign-in that comes back as a deep link is picked up here too.
 */
export function AuthLayout() {
  return (
    <>
      <DeepLinkReturn />
      <ScreenBoundary>
        <Outlet />
      </ScreenBoundary>
    </>
  );
}
