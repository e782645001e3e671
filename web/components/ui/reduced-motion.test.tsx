// @vitest-environment jsdom
// The rows' fades follow reduced motion in their style sheet: browser-tests/rows.test.mjs.
import { cleanup, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider } from '@/lib/theme';
import { KIT_STYLE_IDS } from './kit-styles';
import { SidebarPanel, SIDEBAR_PANEL_WIDTH_PX } from './sidebar-panel';
import { Skeleton } from './skeleton';
import { SunLoader } from './sun-loader';
import { renderThemed, stubReducedMotion } from './test-utils';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const themed = (ui: ReactNode) => (
  <ThemeProvider preference="light" onPreferenceChange={() => {}}>
    {ui}
  </ThemeProvider>
);

describe.each([
  [true, 'suppressed'],
  [false, 'running'],
])('with reduced motion %s the listed motions are %s', (reduce) => {
  it('skeleton shimmer', () => {
    stubReducedMotion(reduce);
    const { container } = renderThemed(<Skeleton />);
    const strip = container.querySelector<HTMLElement>('[data-shimmer]');
    expect(strip?.style.animation.includes('orlune-shimmer 2s linear infinite')).toBe(!reduce);
  });

  it('sidebar width change', () => {
    stubReducedMotion(reduce);
    const { container, rerender } = render(themed(<SidebarPanel open={false} entries={[]} />));
    const panel = () => container.querySelector<HTMLElement>('aside');
    expect(panel()?.style.width).toBe('0px');
    rerender(themed(<SidebarPanel open entries={[]} />));
    expect(panel()?.style.width === `${SIDEBAR_PANEL_WIDTH_PX}px`).toBe(reduce);
  });

  it('leaves the sun loader turning', () => {
    stubReducedMotion(reduce);
    const { container } = renderThemed(<SunLoader />);
    for (const ray of container.querySelectorAll<SVGElement>('[data-ray]')) {
      expect(ray.style.animation).toContain('orlune-sun-ray');
    }
  });
});

it('adds the scroll-bar rules and keyframes once, under fixed ids', () => {
  renderThemed(
    <>
      <Skeleton />
      <Skeleton />
      <SunLoader />
    </>,
  );
  for (const id of Object.values(KIT_STYLE_IDS)) {
    expect(document.querySelectorAll(`style#${id}`)).toHaveLength(1);
  }
  expect(document.getElementById(KIT_STYLE_IDS.keyframes)?.textContent).toContain(
    '@keyframes orlune-shimmer',
  );
});
