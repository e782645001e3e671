// @vitest-environment jsdom
import { cleanup } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SunLoader } from './sun-loader';
import { MIN_OPACITY, SUN_RAYS_COUNT, sunRayOpacity, sunRayKeyframes } from './sun-loader-opacity';
import { renderThemed } from './test-utils';

afterEach(cleanup);

describe('sun loader ray opacity', () => {
  it.each([
    [0, 0, 1],
    [0.45, 0, 1 - 0.5 * (1 - MIN_OPACITY)],
    [0.9, 0, MIN_OPACITY],
    [0.95, 0, (1 + MIN_OPACITY) / 2],
    [0.99, 0, MIN_OPACITY + 0.9 * (1 - MIN_OPACITY)],
    // Ray i runs i / 8 of a cycle ahead.
    [0, 4, 1 - (0.5 / 0.9) * (1 - MIN_OPACITY)],
    [0.5, 4, 1],
    [0.8, 1, MIN_OPACITY + ((0.925 - 0.9) / 0.1) * (1 - MIN_OPACITY)],
  ])('progress %s, ray %s → %s', (progress, ray, expected) => {
    expect(sunRayOpacity(progress, ray)).toBeCloseTo(expected, 5);
  });

  it('animates the same curve: full, down to the minimum at 90 %, back to full', () => {
    expect(sunRayKeyframes()).toBe(
      '0% { opacity: 1; } 90% { opacity: 0.125; } 100% { opacity: 1; }',
    );
  });

  it('draws eight rays 45° apart, each started at its own phase of a 1000 ms cycle', () => {
    const { container } = renderThemed(<SunLoader size="l" />);
    const rays = [...container.querySelectorAll<SVGLineElement>('[data-ray]')];
    expect(rays).toHaveLength(SUN_RAYS_COUNT);
    expect(container.querySelector('svg')?.getAttribute('width')).toBe('20');
    rays.forEach((ray, index) => {
      expect(ray.style.animation).toContain('1000ms linear');
      expect(ray.style.animation).toContain(`${-index * 125}ms infinite`);
      expect(Number(ray.style.opacity)).toBeCloseTo(sunRayOpacity(0, index), 5);
    });
  });
});
