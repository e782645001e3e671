// What other areas and the app may use.
export {
  SidebarLayoutProvider,
  useSidebarLayout,
  type SidebarLayout,
} from './sidebar-layout-context';
export { SidebarExpandControls } from './expand-controls';
export { sidebarEn, sidebarRu } from './translations';
