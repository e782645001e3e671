import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';

export interface SidebarLayout {
  sidebarExpanded: boolean;
  setSidebarExpanded: (expanded: boolean) => void;
  toggleSidebar: () => void;
}

const SidebarLayoutContext = createContext<SidebarLayout | null>(null);

/** Whether the navigation sidebar is open; shared by the main layout and the page headers. */
export function SidebarLayoutProvider({ children }: { children?: ReactNode }) {
  const [sidebarExpanded, setExpanded] = useState(true);
  const setSidebarExpanded = useCallback((expanded: boolean) => {
    if (typeof expanded === 'boolean') {
      setExpanded(expanded);
    }
  }, []);
  const toggleSidebar = useCallback(() => setExpanded((expanded) => !expanded), []);
  const value = useMemo(
    () => ({ sidebarExpanded, setSidebarExpanded, toggleSidebar }),
    [sidebarExpanded, setSidebarExpanded, toggleSidebar],
  );
  return <SidebarLayoutContext value={value}>{children}</SidebarLayoutContext>;
}

export function useSidebarLayout(): SidebarLayout {
  const value = useContext(SidebarLayoutContext);
  if (!value) {
    throw new Error('useSidebarLayout must be used within SidebarLayoutProvider');
  }
  return value;
}
