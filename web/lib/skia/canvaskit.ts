import type { CanvasKit, CanvasKitInitOptions } from 'canvaskit-wasm';

/** Where the drawing engine's files are served; a file name is appended. */
export const CANVASKIT_BASE = '/canvaskit-wasm/bin/full/';

declare global {
  interface Window {
    CanvasKitInit?: (options?: CanvasKitInitOptions) => Promise<CanvasKit>;
  }
}

let loading: Promise<CanvasKit> | undefined;

function loadScript(src: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.async = true;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`Failed to load ${src}`));
    document.head.append(script);
  });
}

async function load(): Promise<CanvasKit> {
  // The engine's loader is a classic script that defines CanvasKitInit; it is
  // served as a file of its own rather than bundled, like its wasm module.
  if (!window.CanvasKitInit) {
    await loadScript(`${CANVASKIT_BASE}canvaskit.js`);
  }
  const init = window.CanvasKitInit;
  if (!init) {
    throw new Error('canvaskit.js did not define CanvasKitInit');
  }
  return init({ locateFile: (file) => `${CANVASKIT_BASE}${file}` });
}

/** Loads the drawing engine once per page. */
export function loadCanvasKit(): Promise<CanvasKit> {
  loading ??= load();
  return loading;
}

let onDemand: Promise<CanvasKit | null> | undefined;

/**
 * The engine for a component that draws with it, loaded on that component's
 * first use; the page never loads it at start-up. A failed load is reported on
 * the console once and answers null, so the component can go on without it.
 */
export function loadCanvasKitOnDemand(): Promise<CanvasKit | null> {
  onDemand ??= loadCanvasKit().catch((error: unknown) => {
    console.error('[SkiaWeb] CanvasKit failed to load; Skia UI may be broken.', error);
    return null;
  });
  return onDemand;
}
