import { Outlet } from 'react-router';
import { AuthGate } from '@/features/auth';

/** The signed-in screens pass the auth gate before the main layout's code is even needed. */
export function GatedLayout() {
  return (
    <AuthGate>
      <Outlet />
    </AuthGate>
  );
}
