import { useLocation, useNavigate } from 'react-router';
import { ProfileEntry } from '@/features/settings';

/** The user's entry at the foot of the sidebar: marked on every settings page, opens the settings. */
export function SidebarProfileEntry() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  return (
    <ProfileEntry
      id="sidebar-profile"
      avatarSize="xs"
      selected={pathname.startsWith('/settings')}
      onPress={() => void navigate('/settings')}
    />
  );
}
