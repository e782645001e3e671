// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Slider } from './slider';
import { sliderValueAt } from './slider-value';
import { renderThemed } from './test-utils';

afterEach(cleanup);

describe('slider value at a point', () => {
  // A track 100 px wide: x = 13 is the left end, x = 113 the right end.
  it.each([
    ['continuous, between the dots', 13 + 100 * (2.4 / 6), { min: 0, max: 6 }, 2.4],
    [
      'snapping down to the nearer whole value',
      13 + 100 * (2.4 / 6),
      { min: 0, max: 6, tracks: true },
      2,
    ],
    [
      'snapping up to the nearer whole value',
      13 + 100 * (2.6 / 6),
      { min: 0, max: 6, tracks: true },
      3,
    ],
    ['clamped below the left end', -40, { min: 0, max: 6, tracks: true }, 0],
    ['clamped beyond the right end', 500, { min: 0, max: 6 }, 6],
    ['mirrored when reversed', 13 + 25, { min: 0, max: 1, reverse: true }, 0.75],
    ['offset by the minimum', 13 + 50, { min: 10, max: 20 }, 15],
  ])('%s', (_, x, range, expected) => {
    expect(sliderValueAt(x, 100, range)).toBeCloseTo(expected, 10);
  });
});

describe('Slider', () => {
  it('reports the snapped value of a drag', () => {
    const onValueChange = vi.fn();
    const onSlidingComplete = vi.fn();
    function Harness() {
      const [value, setValue] = useState(0);
      return (
        <Slider
          value={value}
          min={0}
          max={6}
          tracks
          onValueChange={(next) => {
            onValueChange(next);
            setValue(next);
          }}
          onSlidingComplete={onSlidingComplete}
        />
      );
    }
    renderThemed(<Harness />);
    const slider = screen.getByRole('slider');
    vi.spyOn(slider, 'getBoundingClientRect').mockReturnValue({ left: 100, width: 126 } as DOMRect);
    expect(slider.querySelectorAll('[data-step]')).toHaveLength(7);
    fireEvent.pointerDown(slider, { clientX: 100 + 13 + 30 });
    fireEvent.pointerMove(slider, { clientX: 100 + 13 + 60 });
    fireEvent.pointerUp(slider, { clientX: 100 + 13 + 72 });
    expect(onValueChange.mock.calls.map(([value]) => value)).toEqual([2, 4]);
    expect(onSlidingComplete).toHaveBeenCalledWith(4);
  });
});
