// @vitest-environment jsdom
import type { CanvasKit } from 'canvaskit-wasm';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

beforeEach(() => {
  vi.resetModules();
});

afterEach(() => {
  vi.restoreAllMocks();
  document.head.querySelectorAll('script').forEach((script) => script.remove());
  delete window.CanvasKitInit;
});

// A fresh page: the engine module with no load made yet.
async function freshEngineModule() {
  return import('./canvaskit');
}

function engineScript(): HTMLScriptElement | null {
  return document.head.querySelector('script[src="/canvaskit-wasm/bin/full/canvaskit.js"]');
}

describe('the drawing engine, loaded on demand', () => {
  it('is not requested until a component asks for it', async () => {
    await freshEngineModule();
    expect(engineScript()).toBeNull();
  });

  it('loads once, locating its files under /canvaskit-wasm/bin/full/', async () => {
    const engine = {} as CanvasKit;
    const init = vi.fn(async () => engine);
    const { loadCanvasKitOnDemand } = await freshEngineModule();

    const first = loadCanvasKitOnDemand();
    const second = loadCanvasKitOnDemand();
    window.CanvasKitInit = init;
    engineScript()?.onload?.(new Event('load'));

    await expect(first).resolves.toBe(engine);
    await expect(second).resolves.toBe(engine);
    expect(document.head.querySelectorAll('script')).toHaveLength(1);
    expect(init).toHaveBeenCalledTimes(1);
    const [options] = init.mock.calls[0] as unknown as [{ locateFile: (file: string) => string }];
    expect(options.locateFile('canvaskit.wasm')).toBe('/canvaskit-wasm/bin/full/canvaskit.wasm');
  });

  // Every way a load can fail answers null, with the diagnostic on the console once.
  const failures: { name: string; fail: () => void }[] = [
    {
      name: 'the loader script cannot be fetched',
      fail: () => engineScript()?.onerror?.(new Event('error')),
    },
    {
      name: 'the loader defines no CanvasKitInit',
      fail: () => engineScript()?.onload?.(new Event('load')),
    },
    {
      name: 'the wasm module fails to start',
      fail: () => {
        window.CanvasKitInit = () => Promise.reject(new Error('wasm instantiation failed'));
        engineScript()?.onload?.(new Event('load'));
      },
    },
  ];
  for (const { name, fail } of failures) {
    it(`answers null with the [SkiaWeb] diagnostic when ${name}`, async () => {
      const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
      const { loadCanvasKitOnDemand } = await freshEngineModule();

      const loading = loadCanvasKitOnDemand();
      fail();

      await expect(loading).resolves.toBeNull();
      await expect(loadCanvasKitOnDemand()).resolves.toBeNull();
      expect(errors).toHaveBeenCalledTimes(1);
      expect(errors).toHaveBeenCalledWith(
        '[SkiaWeb] CanvasKit failed to load; Skia UI may be broken.',
        expect.any(Error),
      );
    });
  }
});
