// What other areas and the app may use.
export {
  SidebarLayoutProvider,
  useSidebarLayout,
  type SidebarLayout,
} from './sidebar-layout-context';
export { sidebarEn, sidebarRu } from './translations';
