export const SUN_RAYS_COUNT = 8;
export const MIN_OPACITY = 0.125;
/** The fall ends at this phase; the rest of the cycle climbs back to full. */
const FALL_END = 0.9;

/** Opacity of ray `index` while the shared progress (0–1, one cycle per 1000 ms) is at `progress`. */
export function sunRayOpacity(progress: number, index = 0): number {
  const phase = (((progress + index / SUN_RAYS_COUNT) % 1) + 1) % 1;
  if (phase <= FALL_END) {
    return 1 - (phase / FALL_END) * (1 - MIN_OPACITY);
  }
  return MIN_OPACITY + ((phase - FALL_END) / (1 - FALL_END)) * (1 - MIN_OPACITY);
}

/** The opacity curve as CSS keyframes; it is piecewise linear, so its corners are exact. */
export function sunRayKeyframes(): string {
  return [0, FALL_END, 1]
    .map(
      (phase) =>
        `${Math.round(phase * 100)}% { opacity: ${Number(sunRayOpacity(phase).toFixed(4))}; }`,
    )
    .join(' ');
}
