import { motion, useTheme } from '@/lib/theme';
import { useSpring } from './use-spring';

export type SwitchSize = 'small' | 'medium' | 'large';

const SIZES: Record<
  SwitchSize,
  { width: number; height: number; thumbWidth: number; thumbHeight: number; inset: number }
> = {
  small: { width: 36, height: 16, thumbWidth: 21, thumbHeight: 13, inset: 1 },
  medium: { width: 52, height: 30, thumbWidth: 24, thumbHeight: 24, inset: 2 },
  large: { width: 60, height: 34, thumbWidth: 28, thumbHeight: 28, inset: 2 },
};

export interface SwitchProps {
  value: boolean;
  onValueChange?: ((value: boolean) => void) | undefined;
  size?: SwitchSize | undefined;
  disabled?: boolean | undefined;
  'aria-label'?: string | undefined;
  'aria-labelledby'?: string | undefined;
  /**
   * Only the look of a switch, for a control that carries the state itself (a menu's check box
   * entry): neither focusable nor announced.
   */
  decorative?: boolean | undefined;
}

/** An on/off control; the thumb moves with the standard spring. */
export function Switch({
  value,
  onValueChange,
  size = 'medium',
  disabled = false,
  decorative = false,
  ...aria
}: SwitchProps) {
  const { tokens } = useTheme();
  const { width, height, thumbWidth, thumbHeight, inset } = SIZES[size];
  const travel = width - 2 * inset - thumbWidth;
  const offset = useSpring(value ? travel : 0, motion.standardSpring);

  const Element = decorative ? 'span' : 'button';
  const control = decorative
    ? { 'aria-hidden': true }
    : {
        type: 'button' as const,
        role: 'switch',
        'aria-checked': value,
        disabled,
        onClick: () => onValueChange?.(!value),
        ...aria,
      };
  return (
    <Element
      {...control}
      data-size={size}
      data-state={value ? 'on' : 'off'}
      style={{
        display: decorative ? 'inline-block' : undefined,
        position: 'relative',
        flexShrink: 0,
        width,
        height,
        padding: 0,
        border: 'none',
        borderRadius: height / 2,
        background: value ? tokens.controls.tint : tokens.labels.quinary,
        opacity: disabled ? 0.6 : 1,
        cursor: disabled ? 'default' : 'pointer',
        transition: 'background-color 180ms',
      }}
    >
      <span
        data-thumb=""
        style={{
          position: 'absolute',
          top: (height - thumbHeight) / 2,
          left: inset,
          width: thumbWidth,
          height: thumbHeight,
          borderRadius: thumbHeight / 2,
          background: tokens.grays.white,
          boxShadow: tokens.boxShadow.switchThumb,
          transform: `translateX(${offset}px)`,
        }}
      />
    </Element>
  );
}
