// Whether the navigation sidebar is open, and the header control that opens it again: shared by
// the main frame and every page header.
export {
  SidebarLayoutProvider,
  useSidebarLayout,
  type SidebarLayout,
  type SidebarLayoutProviderProps,
} from './sidebar-layout-context';
export { SidebarExpandControls } from './expand-controls';
