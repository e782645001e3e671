import { Outlet } from 'react-router';

/** The sign-in routes render on their own, without the main layout. */
export function AuthLayout() {
  return <Outlet />;
}
