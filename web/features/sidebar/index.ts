// What other areas and the app may use.
export { MainFrame, type MainFrameProps } from './main-frame';
export { sidebarEn, sidebarRu } from './translations';
