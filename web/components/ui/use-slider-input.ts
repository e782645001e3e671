import { useRef, type KeyboardEvent, type PointerEvent, type RefObject } from 'react';
import { SLIDER_THUMB_HALF, sliderValueAt, type SliderRange } from './slider-value';

interface SliderInputOptions {
  value: number;
  range: SliderRange;
  disabled: boolean;
  onValueChange?: ((value: number) => void) | undefined;
  onSlidingComplete?: ((value: number) => void) | undefined;
}

/** Pointer and arrow-key handlers that turn presses, drags and keys into slider values. */
export function useSliderInput(
  box: RefObject<HTMLElement | null>,
  { value, range, disabled, onValueChange, onSlidingComplete }: SliderInputOptions,
) {
  const dragging = useRef(false);
  const { min, max, tracks, reverse } = range;

  const valueAt = (clientX: number) => {
    const rect = box.current?.getBoundingClientRect();
    if (!rect) {
      return value;
    }
    return sliderValueAt(clientX - rect.left, rect.width - 2 * SLIDER_THUMB_HALF, range);
  };
  const change = (next: number) => {
    if (next !== value) {
      onValueChange?.(next);
    }
  };

  return {
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      if (disabled) {
        return;
      }
      dragging.current = true;
      event.currentTarget.setPointerCapture?.(event.pointerId);
      change(valueAt(event.clientX));
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      if (dragging.current) {
        change(valueAt(event.clientX));
      }
    },
    onPointerUp: (event: PointerEvent<HTMLElement>) => {
      if (dragging.current) {
        dragging.current = false;
        const next = valueAt(event.clientX);
        change(next);
        onSlidingComplete?.(next);
      }
    },
    onKeyDown: (event: KeyboardEvent) => {
      const direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
      if (direction === undefined || disabled) {
        return;
      }
      event.preventDefault();
      const step = (tracks ? 1 : (max - min) / 20) * (reverse ? -1 : 1);
      const next = value + direction * step;
      change(Math.min(Math.max(min, max), Math.max(Math.min(min, max), next)));
    },
  };
}
