import { useRef } from 'react';
import { FONT_FAMILY, motion, useTheme } from '@/lib/theme';
import { SLIDER_THUMB_HALF, sliderFraction, sliderSteps } from './slider-value';
import { useSliderInput } from './use-slider-input';
import { useSpring } from './use-spring';

const THUMB_HEIGHT = 16;
const TRACK_HEIGHT = 6;

export interface SliderProps {
  value: number;
  onValueChange?: ((value: number) => void) | undefined;
  /** Called with the final value when a drag ends. */
  onSlidingComplete?: ((value: number) => void) | undefined;
  min?: number | undefined;
  max?: number | undefined;
  /** Snap to whole steps and mark each with a dot. */
  tracks?: boolean | undefined;
  /** Small and large "A" on either side of the track. */
  showSizeLabels?: boolean | undefined;
  reverse?: boolean | undefined;
  disabled?: boolean | undefined;
  'aria-label'?: string | undefined;
}

/** Places along the track: `fraction` of the way between the thumb's extreme centres. */
const along = (fraction: number, offset = 0) =>
  `calc(${SLIDER_THUMB_HALF + offset}px + (100% - ${2 * SLIDER_THUMB_HALF}px) * ${fraction})`;

export function Slider({
  value,
  onValueChange,
  onSlidingComplete,
  min = 0,
  max = 1,
  tracks = false,
  showSizeLabels = false,
  reverse = false,
  disabled = false,
  'aria-label': ariaLabel,
}: SliderProps) {
  const { tokens } = useTheme();
  const box = useRef<HTMLDivElement>(null);
  const range = { min, max, tracks, reverse };
  const fraction = useSpring(sliderFraction(value, range), motion.standardSpring, {
    precision: 0.001,
  });
  const input = useSliderInput(box, { value, range, disabled, onValueChange, onSlidingComplete });

  const sizeLabel = (size: number) => (
    <span
      aria-hidden="true"
      style={{
        fontFamily: FONT_FAMILY,
        fontSize: size,
        lineHeight: 1,
        color: tokens.labels.secondary,
      }}
    >
      A
    </span>
  );
  const dotFraction = (step: number) => sliderFraction(step, range);

  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 12, width: '100%', opacity: 1 }}>
      {showSizeLabels ? sizeLabel(12) : null}
      <div
        ref={box}
        role="slider"
        tabIndex={disabled ? -1 : 0}
        aria-label={ariaLabel}
        aria-valuemin={min}
        aria-valuemax={max}
        aria-valuenow={value}
        aria-disabled={disabled || undefined}
        data-tracks={tracks || undefined}
        {...input}
        onPointerCancel={input.onPointerUp}
        style={{
          position: 'relative',
          flex: 1,
          height: THUMB_HEIGHT + (tracks ? 8 : 0),
          touchAction: 'none',
          cursor: disabled ? 'default' : 'pointer',
        }}
      >
        <div
          style={{
            position: 'absolute',
            left: 0,
            right: 0,
            top: (THUMB_HEIGHT - TRACK_HEIGHT) / 2,
            height: TRACK_HEIGHT,
            borderRadius: 3,
            background: disabled ? tokens.labels.seximal : tokens.labels.quinary,
          }}
        />
        <div
          data-fill=""
          style={{
            position: 'absolute',
            left: reverse ? along(fraction) : 0,
            right: reverse ? 0 : undefined,
            width: reverse ? undefined : along(fraction),
            top: (THUMB_HEIGHT - TRACK_HEIGHT) / 2,
            height: TRACK_HEIGHT,
            borderRadius: 3,
            background: disabled ? tokens.controls.tintLight : tokens.controls.tint,
          }}
        />
        {tracks
          ? sliderSteps(range).map((step) => (
              <span
                key={step}
                data-step={step}
                style={{
                  position: 'absolute',
                  left: along(dotFraction(step), -1),
                  top: THUMB_HEIGHT + 4,
                  width: 2,
                  height: 2,
                  borderRadius: 1,
                  background: tokens.labels.tertiary,
                }}
              />
            ))
          : null}
        <div
          data-thumb=""
          style={{
            position: 'absolute',
            top: 0,
            left: along(fraction, -SLIDER_THUMB_HALF),
            width: 2 * SLIDER_THUMB_HALF,
            height: THUMB_HEIGHT,
            borderRadius: 8,
            background: tokens.grays.white,
            boxShadow: tokens.boxShadow.switchThumb,
          }}
        />
      </div>
      {showSizeLabels ? sizeLabel(16) : null}
    </div>
  );
}
