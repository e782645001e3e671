import { render, type RenderOptions } from '@testing-library/react';
import type { ReactElement, ReactNode } from 'react';
import { vi } from 'vitest';
import { ThemeProvider, type ThemeMode } from '@/lib/theme';

/** Renders inside a theme provider fixed to one mode. */
export function renderThemed(
  ui: ReactElement,
  mode: ThemeMode = 'light',
  options?: Omit<RenderOptions, 'wrapper'>,
) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ThemeProvider preference={mode} onPreferenceChange={() => {}}>
      {children}
    </ThemeProvider>
  );
  return render(ui, { wrapper, ...options });
}

/** Makes "(prefers-reduced-motion: reduce)" match (or not) for the rest of the test. */
export function stubReducedMotion(reduce: boolean): void {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: reduce && query.includes('prefers-reduced-motion'),
    media: query,
    onchange: null,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
    dispatchEvent: () => false,
  }));
}

// jsdom has no PointerEvent; without it pointer events lose their coordinates and buttons.
if (typeof window !== 'undefined' && typeof window.PointerEvent === 'undefined') {
  class PointerEventPolyfill extends MouseEvent {
    readonly pointerId: number;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
    }
  }
  window.PointerEvent = PointerEventPolyfill as unknown as typeof PointerEvent;
}
