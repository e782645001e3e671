/** Half the thumb width: the thumb's centre never leaves the track. */
export const SLIDER_THUMB_HALF = 13;

export interface SliderRange {
  min: number;
  max: number;
  /** Snap to whole steps. */
  tracks?: boolean | undefined;
  reverse?: boolean | undefined;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** The value under a point `x` px from the slider's left edge on a track `trackWidth` px wide. */
export function sliderValueAt(
  x: number,
  trackWidth: number,
  { min, max, tracks, reverse }: SliderRange,
): number {
  const fraction = trackWidth > 0 ? clamp((x - SLIDER_THUMB_HALF) / trackWidth, 0, 1) : 0;
  const value = min + (reverse ? 1 - fraction : fraction) * (max - min);
  return clamp(tracks ? Math.round(value) : value, Math.min(min, max), Math.max(min, max));
}

/** Where a value sits along the track, 0 at the left end and 1 at the right. */
export function sliderFraction(value: number, { min, max, reverse }: SliderRange): number {
  const fraction = max === min ? 0 : clamp((value - min) / (max - min), 0, 1);
  return reverse ? 1 - fraction : fraction;
}

/** The whole steps between minimum and maximum, where `tracks` puts its dots. */
export function sliderSteps({ min, max }: SliderRange): number[] {
  const steps: number[] = [];
  for (let step = Math.ceil(Math.min(min, max)); step <= Math.max(min, max); step += 1) {
    steps.push(step);
  }
  return steps;
}
