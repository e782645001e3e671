import { useCallback, useState, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useShortcut } from '@/lib/shortcuts';
import { useTheme } from '@/lib/theme';
import { ChatSearchDialog } from './chat-search-dialog';
import { NavigationSidebar } from './navigation-sidebar';
import { routeKey } from './sidebar-entries';

export interface MainFrameProps {
  children?: ReactNode;
  /** Shown at the foot of the sidebar: the app puts the signed-in user's entry here. */
  profile?: ReactNode;
}

/** The frame of every signed-in page: the sidebar, the page, the chat search and the drag strips. */
export function MainFrame({ children, profile }: MainFrameProps) {
  const { tokens } = useTheme();
  const navigate = useNavigate();
  const location = useLocation();
  const key = routeKey(location.pathname, location.search);
  const [searchOpen, setSearchOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [shownKey, setShownKey] = useState(key);

  // A new route closes the chat search.
  if (key !== shownKey) {
    setShownKey(key);
    setSearchOpen(false);
  }

  const close = useCallback(() => setSearchOpen(false), []);
  const go = useCallback((href: string) => void navigate(href), [navigate]);
  useShortcut('searchChats', () => setSearchOpen(true));
  useShortcut('settings', () => void navigate('/settings'));

  return (
    <div
      data-layout="main"
      style={{
        position: 'relative',
        display: 'flex',
        height: '100%',
        background: tokens.backgrounds.level1,
      }}
    >
      <NavigationSidebar onOpenSearch={() => setSearchOpen(true)} footer={profile} />
      <main
        data-layout-content=""
        style={{ flex: 1, minWidth: 0, height: '100%', padding: '8px 8px 8px 0' }}
      >
        {children}
      </main>
      <div
        aria-hidden="true"
        data-top-blur=""
        style={{
          position: 'absolute',
          top: 0,
          left: 0,
          right: 0,
          height: 88,
          pointerEvents: 'none',
          backdropFilter: 'blur(20px)',
          WebkitBackdropFilter: 'blur(20px)',
          background: 'linear-gradient(to bottom, var(--top-blur-bg), transparent)',
          maskImage: 'linear-gradient(to bottom, rgba(0, 0, 0, 0.98), transparent)',
          WebkitMaskImage: 'linear-gradient(to bottom, rgba(0, 0, 0, 0.98), transparent)',
        }}
      />
      <div
        data-orlune-drag-region=""
        style={{ position: 'fixed', top: 0, left: 0, right: 0, height: 20, zIndex: 10 }}
      />
      <ChatSearchDialog
        open={searchOpen}
        onClose={close}
        onNavigate={go}
        search={search}
        onSearchChange={setSearch}
      />
    </div>
  );
}
