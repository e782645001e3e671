import { loadFacility, type WindowSize } from '@/lib/bridge';

export const SIDEBAR_WIDTH_PX = 280;
/** A page this wide or narrower leaves too little room beside an open sidebar. */
export const NARROW_PAGE_PX = 640;
const WIDTH_CHECKS = 40;
const WIDTH_CHECK_INTERVAL_MS = 16;

/** What widening the desktop window needs; the shell's window facility in the app. */
export interface WindowOps {
  /** The page's own size in CSS pixels. */
  pageSize(): WindowSize;
  /** Physical pixels. */
  innerSize(): Promise<WindowSize>;
  scaleFactor(): Promise<number>;
  /** Logical pixels. */
  setSize(size: WindowSize): Promise<void>;
  isMaximized(): Promise<boolean>;
  unmaximize(): Promise<void>;
  nextFrame(): Promise<void>;
  sleep(ms: number): Promise<void>;
}

/** Set while the window is wider than before because the sidebar widened it. */
export interface GrownFlag {
  current: boolean;
}

export const isNarrow = (width: number) =>
  width - SIDEBAR_WIDTH_PX <= NARROW_PAGE_PX - SIDEBAR_WIDTH_PX;

/**
 * Opens the sidebar, first widening a narrow window by the sidebar's width and waiting until the
 * page has grown. Resolves whether the sidebar was opened; a failure leaves it collapsed.
 */
export async function expandSidebarWithOptionalWindowGrow(
  ops: WindowOps,
  grown: GrownFlag,
  expand: () => void,
): Promise<boolean> {
  grown.current = false;
  try {
    const page = ops.pageSize();
    if (isNarrow(page.width)) {
      await ops.setSize({ width: page.width + SIDEBAR_WIDTH_PX, height: page.height });
      grown.current = true;
      await ops.nextFrame();
      await ops.nextFrame();
    }
    for (let check = 1; check <= WIDTH_CHECKS; check += 1) {
      const [inner, scale] = await Promise.all([ops.innerSize(), ops.scaleFactor()]);
      const windowWidth = scale > 0 ? inner.width / scale : inner.width;
      if (!isNarrow(Math.max(ops.pageSize().width, windowWidth))) {
        expand();
        return true;
      }
      if (check < WIDTH_CHECKS) {
        await ops.sleep(WIDTH_CHECK_INTERVAL_MS);
      }
    }
    grown.current = false;
    return false;
  } catch (error: unknown) {
    grown.current = false;
    console.error('error expandSidebarWithOptionalWindowGrow', error);
    return false;
  }
}

/** Gives back the width the sidebar added: unmaximised first, never narrower than 640 px. */
export async function giveBackWindowWidth(ops: WindowOps, grown: GrownFlag): Promise<void> {
  if (!grown.current) {
    return;
  }
  grown.current = false;
  try {
    if (await ops.isMaximized()) {
      await ops.unmaximize();
    }
    const page = ops.pageSize();
    await ops.setSize({
      width: Math.max(NARROW_PAGE_PX, page.width - SIDEBAR_WIDTH_PX),
      height: page.height,
    });
  } catch (error: unknown) {
    console.error('error giving back the window width', error);
  }
}

/** The shell's window facility; every failure is passed on to the caller. */
export const shellWindowOps: WindowOps = {
  pageSize: () => ({ width: window.innerWidth, height: window.innerHeight }),
  innerSize: async () => (await loadFacility('window')).innerSize(),
  scaleFactor: async () => (await loadFacility('window')).scaleFactor(),
  setSize: async (size) => (await loadFacility('window')).setSize(size),
  isMaximized: async () => (await loadFacility('window')).isMaximized(),
  unmaximize: async () => (await loadFacility('window')).unmaximize(),
  nextFrame: () => new Promise((resolve) => requestAnimationFrame(() => resolve())),
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
};
