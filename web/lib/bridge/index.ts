export type { OrluneBridge, OsFacts } from './types';
export type { CommandAnswer, CommandArguments, ShellCommand, ShellCommandMap } from './commands';
export {
  announceAppReady,
  hostOs,
  invoke,
  invokeQuietly,
  isInsideShell,
  listen,
  listenQuietly,
} from './core';
export { loadFacility, type Facility, type FacilityName } from './facilities';
export {
  APP_STORE_FILE,
  STORE_READ_DELAYS_MS,
  deleteStoreValue,
  getAppStore,
  readStoreValue,
  readWithRetry,
  writeStoreValue,
  type AppStore,
} from './app-store';
export { fileUrlToPath, localFileUrl } from './file-url';
export { MAX_FILE_BYTES, pickFiles, readFileBase64, storeDroppedFile } from './files';
export { confirmDialog, type ConfirmOptions } from './confirm-dialog';
export { openUrl, type OpenFallback } from './opener';
export { getCurrentDeepLinks, onDeepLinks } from './deep-link';
export { appFetch, shellFetch, type ShellFetchInit } from './shell-fetch';
export {
  isWindowFullscreen,
  isWindowMaximized,
  onWindowResized,
  setWindowSize,
  unmaximizeWindow,
  windowInnerSize,
  windowScaleFactor,
  type WindowSize,
} from './window';
export { useWindowMetrics, type WindowMetrics } from './use-window-metrics';
export { useOsType } from './use-os-type';
export { TrafficLightSpacer } from './traffic-light-spacer';
export { base64ToBytes, bytesToBase64 } from './base64';
