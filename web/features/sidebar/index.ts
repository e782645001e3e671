// What other areas and the app may use.
export {
  SidebarLayoutProvider,
  useSidebarLayout,
  type SidebarLayout,
  type SidebarLayoutProviderProps,
} from './sidebar-layout-context';
export { SidebarExpandControls } from './expand-controls';
export { MainFrame } from './main-frame';
export { sidebarEn, sidebarRu } from './translations';
