import { useTranslation } from 'react-i18next';
import { GlassContainer, IconButton } from '@/components/ui';
import { TrafficLightSpacer, useWindowMetrics } from '@/lib/bridge';
import { useSidebarLayout } from './sidebar-layout-context';

/**
 * The start of a page header while the sidebar is collapsed: the space kept for the system's
 * window buttons and the button that opens the sidebar again. Nothing while it is open.
 */
export function SidebarExpandControls() {
  const { t } = useTranslation();
  const { sidebarExpanded, toggleSidebar } = useSidebarLayout();
  const { insideShell, isFullscreen } = useWindowMetrics();
  if (sidebarExpanded) {
    return null;
  }
  return (
    <>
      <TrafficLightSpacer hidden={!insideShell || isFullscreen} />
      <GlassContainer liquid boxShadow={false} radius={14} style={{ flexShrink: 0 }}>
        <IconButton
          label={t('sidebar.toggle.expand')}
          icon="ChevronRight"
          iconSize={14}
          data-sidebar-expand=""
          onClick={toggleSidebar}
        />
      </GlassContainer>
    </>
  );
}
