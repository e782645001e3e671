import { useLayoutEffect, useRef, useState } from 'react';
import { FONT_FAMILY, motion, useTheme } from '@/lib/theme';
import { useResizeTick } from './use-element-size';
import { useSpring } from './use-spring';

export type SegmentedControlSize = 's' | 'm' | 'l';

const SIZES: Record<SegmentedControlSize, { height: number; font: number }> = {
  s: { height: 24, font: 11 },
  m: { height: 36, font: 13 },
  l: { height: 44, font: 15 },
};
const PADDING = 4;

export interface Segment<T extends string> {
  value: T;
  label: string;
}

export interface SegmentedControlProps<T extends string> {
  segments: readonly Segment<T>[];
  value: T;
  onChange?: ((value: T) => void) | undefined;
  size?: SegmentedControlSize | undefined;
  variant?: 'default' | 'primary' | undefined;
  fullWidth?: boolean | undefined;
  'aria-label'?: string | undefined;
}

/** Segments in a row; a pill springs to the selected one's measured place. */
export function SegmentedControl<T extends string>({
  segments,
  value,
  onChange,
  size = 'm',
  variant = 'default',
  fullWidth = false,
  'aria-label': ariaLabel,
}: SegmentedControlProps<T>) {
  const { tokens } = useTheme();
  const { height, font } = SIZES[size];
  const row = useRef<HTMLDivElement>(null);
  const buttons = useRef(new Map<T, HTMLButtonElement>());
  const [measured, setMeasured] = useState<
    { left: number; width: number; first: boolean } | undefined
  >();
  const resized = useResizeTick(row);

  useLayoutEffect(() => {
    const button = buttons.current.get(value);
    setMeasured((previous) =>
      button
        ? { left: button.offsetLeft, width: button.offsetWidth, first: previous === undefined }
        : undefined,
    );
  }, [value, segments, resized]);

  // The first measurement places the pill without motion.
  const immediate = measured?.first ?? true;
  const left = useSpring(measured?.left ?? 0, motion.standardSpring, { immediate });
  const width = useSpring(measured?.width ?? 0, motion.standardSpring, { immediate });
  const primary = variant === 'primary';

  return (
    <div
      ref={row}
      role="radiogroup"
      aria-label={ariaLabel}
      data-size={size}
      data-variant={variant}
      style={{
        position: 'relative',
        display: fullWidth ? 'flex' : 'inline-flex',
        width: fullWidth ? '100%' : undefined,
        alignSelf: fullWidth ? undefined : 'flex-start',
        boxSizing: 'border-box',
        height,
        padding: PADDING,
        borderRadius: height / 2,
        background: tokens.fillsVibrant.quinary,
      }}
    >
      {measured ? (
        <span
          data-pill=""
          style={{
            position: 'absolute',
            top: PADDING,
            bottom: PADDING,
            left,
            width,
            borderRadius: (height - 2 * PADDING) / 2,
            background: primary ? tokens.controls.tint : tokens.labelsVibrant.quinary,
            boxShadow: tokens.boxShadow.segmentedThumb,
          }}
        />
      ) : null}
      {segments.map((segment) => {
        const selected = segment.value === value;
        return (
          <button
            key={segment.value}
            ref={(element) => {
              if (element) {
                buttons.current.set(segment.value, element);
              } else {
                buttons.current.delete(segment.value);
              }
            }}
            type="button"
            role="radio"
            aria-checked={selected}
            data-state={selected ? 'on' : 'off'}
            onClick={() => onChange?.(segment.value)}
            style={{
              position: 'relative',
              flex: fullWidth ? '1 1 0' : undefined,
              padding: '0 12px',
              border: 'none',
              background: 'transparent',
              cursor: 'pointer',
              fontFamily: FONT_FAMILY,
              fontSize: font,
              fontWeight: selected ? 600 : 500,
              whiteSpace: 'nowrap',
              color: selected && primary ? tokens.labels.white : tokens.labels.primary,
              transition: 'color 180ms',
            }}
          >
            {segment.label}
          </button>
        );
      })}
    </div>
  );
}
