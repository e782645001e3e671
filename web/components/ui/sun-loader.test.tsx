// @vitest-environment jsdom
import { cleanup } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SunLoader } from './sun-loader';
import { MIN_OPACITY, SUN_RAYS_COUNT, sunRayOpacity, sunRayKeyframes } from './sun-loader-opacity';
import { renderThemed } from './test-utils';

afterEach(cleanup);

describe('sun loader ray opacity', () => {
  // Down from 1 to 0.125 over the first 90 % of the cycle, back up over the last 10 %.
  it.each([
    [0, 0, 1],
    [0.45, 0, 0.5625],
    [0.9, 0, 0.125],
    [0.95, 0, 0.5625],
    [0.99, 0, 0.9125],
    // Ray i runs i / 8 of a cycle ahead.
    [0, 4, 0.5138889],
    [0.5, 4, 1],
    [0.8, 1, 0.34375],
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
    expect(rays).toHaveLength(8);
    expect([SUN_RAYS_COUNT, MIN_OPACITY]).toEqual([8, 0.125]);
    expect(container.querySelector('svg')?.getAttribute('width')).toBe('20');
    const opacities = [
      1, 0.8784722, 0.7569444, 0.6354167, 0.5138889, 0.3923611, 0.2708333, 0.1493056,
    ];
    rays.forEach((ray, index) => {
      expect(ray.style.animation).toContain('1000ms linear');
      expect(ray.style.animation).toContain(`${-index * 125}ms infinite`);
      expect(Number(ray.style.opacity)).toBeCloseTo(opacities[index] ?? Number.NaN, 5);
    });
  });
});
