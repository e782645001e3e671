import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { isInsideShell } from '@/lib/bridge';
import { createRequiredContext } from '@/lib/react/required-context';
import {
  expandSidebarWithOptionalWindowGrow,
  giveBackWindowWidth,
  shellWindowOps,
  type WindowOps,
} from './window-grow';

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

export interface SidebarLayoutProviderProps {
  children?: ReactNode;
  /** The desktop window's operations; the shell's window facility by default. */
  windowOps?: WindowOps | undefined;
  /** Whether the page runs inside the desktop shell; detected by default. */
  insideShell?: boolean | undefined;
}

/**
 * Whether the navigation sidebar is open; shared by the main layout and the page headers. Inside
 * the desktop shell, opening it first widens a narrow window, and closing it gives that width back.
 */
export function SidebarLayoutProvider({
  children,
  windowOps = shellWindowOps,
  insideShell,
}: SidebarLayoutProviderProps) {
  const [sidebarExpanded, setExpanded] = useState(true);
  const expandedRef = useRef(true);
  const grown = useRef(false);

  const apply = useCallback((expanded: boolean) => {
    expandedRef.current = expanded;
    setExpanded(expanded);
  }, []);

  const expand = useCallback(() => {
    if (!(insideShell ?? isInsideShell())) {
      apply(true);
      return;
    }
    void expandSidebarWithOptionalWindowGrow(windowOps, grown, () => apply(true));
  }, [apply, insideShell, windowOps]);

  const collapse = useCallback(() => {
    apply(false);
    if (grown.current && (insideShell ?? isInsideShell())) {
      void giveBackWindowWidth(windowOps, grown);
    }
    grown.current = false;
  }, [apply, insideShell, windowOps]);

  const setSidebarExpanded = useCallback(
    (expanded: boolean) => {
      if (expanded === true) {
        expand();
      } else if (expanded === false) {
        collapse();
      }
    },
    [expand, collapse],
  );

  const toggleSidebar = useCallback(() => {
    if (expandedRef.current) {
      collapse();
    } else {
      expand();
    }
  }, [expand, collapse]);

  const value = useMemo(
    () => ({ sidebarExpanded, setSidebarExpanded, toggleSidebar }),
    [sidebarExpanded, setSidebarExpanded, toggleSidebar],
  );
  return <SidebarLayoutContext value={value}>{children}</SidebarLayoutContext>;
}
