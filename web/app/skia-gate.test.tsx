// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import type { CanvasKit } from 'canvaskit-wasm';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initI18n } from './translations';

initI18n();

beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.head.querySelectorAll('script').forEach((script) => script.remove());
  delete window.CanvasKitInit;
});

async function mountGate() {
  const { SkiaGate } = await import('./skia-gate');
  return render(
    <SkiaGate>
      <p>route</p>
    </SkiaGate>,
  );
}

function engineScript(): HTMLScriptElement | null {
  return document.head.querySelector('script[src="/canvaskit-wasm/bin/full/canvaskit.js"]');
}

describe('Skia gate', () => {
  it('opens once the engine has loaded, locating its files under /canvaskit-wasm/bin/full/', async () => {
    const init = vi.fn(async () => ({}) as CanvasKit);
    const view = await mountGate();
    expect(view.container.querySelector('[data-loading-view]')).not.toBeNull();

    window.CanvasKitInit = init;
    await act(async () => engineScript()?.onload?.(new Event('load')));

    expect(view.container.textContent).toBe('route');
    const [options] = init.mock.calls[0] as unknown as [{ locateFile: (file: string) => string }];
    expect(options.locateFile('canvaskit.wasm')).toBe('/canvaskit-wasm/bin/full/canvaskit.wasm');
  });

  it('opens when loading fails, with the diagnostic on the console', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = await mountGate();
    await act(async () => engineScript()?.onerror?.(new Event('error')));

    expect(view.container.textContent).toBe('route');
    expect(errors).toHaveBeenCalledWith(
      '[SkiaWeb] CanvasKit failed to load; Skia UI may be broken.',
      expect.any(Error),
    );
  });

  it('opens after 15 000 ms when the engine never answers, and stays open', async () => {
    const view = await mountGate();
    await act(() => vi.advanceTimersByTimeAsync(14_999));
    expect(view.container.textContent).toBe('Developed by Velcor');
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(view.container.textContent).toBe('route');

    view.unmount();
    const { SkiaGate } = await import('./skia-gate');
    const again = render(<SkiaGate>again</SkiaGate>);
    expect(again.container.textContent).toBe('again');
  });
});
