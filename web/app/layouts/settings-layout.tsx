import { Outlet } from 'react-router';
import { SettingsFrame } from '@/features/settings';

export function SettingsLayout() {
  return (
    <SettingsFrame>
      <Outlet />
    </SettingsFrame>
  );
}
