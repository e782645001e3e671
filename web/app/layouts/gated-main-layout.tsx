import { AuthGate } from '@/features/auth';
import { MainLayout } from './main-layout';

/** The signed-in screens pass the auth gate before the main layout renders. */
export function GatedMainLayout() {
  return (
    <AuthGate>
      <MainLayout />
    </AuthGate>
  );
}
