import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { createRequiredContext } from '@/lib/react/required-context';

export interface SidebarLayout {
  sidebarExpanded: boolean;
  setSidebarExpanded: (expanded: boolean) => void;
  toggleSidebar: () => void;
}

const [SidebarLayoutContext, useSidebarLayout] = createRequiredContext<SidebarLayout>(
  'useSidebarLayout',
  'SidebarLayoutProvider',
);

export { useSidebarLayout };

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
