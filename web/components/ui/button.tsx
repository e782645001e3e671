import type { CSSProperties, ReactElement, ReactNode } from 'react';
import { FONT_FAMILY, useTheme } from '@/lib/theme';
import { buttonColors, type ButtonState, type ButtonVariant } from './button-colors';
import { Icon, type IconName } from './icon';
import { SunLoader } from './sun-loader';
import { usePressState } from './use-press-state';

export type ButtonSize = 's' | 'm' | 'l';

export const BUTTON_SIZES: Readonly<
  Record<
    ButtonSize,
    { height: number; padding: number; iconOnlyWidth: number; font: number; icon: number }
  >
> = {
  s: { height: 20, padding: 10, iconOnlyWidth: 24, font: 14, icon: 14 },
  m: { height: 24, padding: 12, iconOnlyWidth: 24, font: 14, icon: 16 },
  l: { height: 28, padding: 14, iconOnlyWidth: 28, font: 15, icon: 18 },
};

export interface ButtonProps {
  title?: ReactNode;
  /** A named icon or any element. */
  icon?: IconName | ReactElement | undefined;
  variant?: ButtonVariant | undefined;
  size?: ButtonSize | undefined;
  fullWidth?: boolean | undefined;
  rounded?: boolean | undefined;
  disabled?: boolean | undefined;
  loading?: boolean | undefined;
  /** Style of the title; a colour here overrides every state colour. */
  titleStyle?: CSSProperties | undefined;
  style?: CSSProperties | undefined;
  onPress?: (() => void) | undefined;
  onLongPress?: (() => void) | undefined;
  type?: 'button' | 'submit' | undefined;
  'aria-label'?: string | undefined;
}

export function Button({
  title,
  icon,
  variant = 'neutral',
  size = 'm',
  fullWidth = false,
  rounded = false,
  disabled = false,
  loading = false,
  titleStyle,
  style,
  onPress,
  onLongPress,
  type = 'button',
  'aria-label': ariaLabel,
}: ButtonProps) {
  const { tokens } = useTheme();
  const inactive = disabled || loading;
  const { hovered, pressed, handlers, consumeLongPress } = usePressState(inactive, onLongPress);
  const state: ButtonState = inactive
    ? 'disabled'
    : pressed
      ? 'pressed'
      : hovered
        ? 'hovered'
        : 'idle';
  const colors = buttonColors(variant, state, tokens);
  const label = titleStyle?.color ?? colors.label;
  const metrics = BUTTON_SIZES[size];
  const iconOnly = title === undefined || title === null || title === '';

  const leading: ReactNode = loading ? (
    <SunLoader size={size} color={buttonColors(variant, 'disabled', tokens).label} />
  ) : typeof icon === 'string' ? (
    <Icon name={icon} size={metrics.icon} color="currentColor" />
  ) : (
    icon
  );

  return (
    <button
      type={type}
      disabled={inactive}
      aria-busy={loading || undefined}
      aria-label={ariaLabel}
      data-variant={variant}
      data-size={size}
      data-state={state}
      onClick={() => {
        if (!consumeLongPress()) {
          onPress?.();
        }
      }}
      {...handlers}
      style={{
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        height: metrics.height,
        minWidth: metrics.iconOnlyWidth,
        width: fullWidth ? '100%' : iconOnly ? metrics.iconOnlyWidth : undefined,
        padding: iconOnly ? 0 : `0 ${metrics.padding}px`,
        border: 'none',
        borderRadius: rounded ? 9999 : 8,
        background: colors.background,
        color: label,
        cursor: inactive ? 'default' : 'pointer',
        fontFamily: FONT_FAMILY,
        lineHeight: 1,
        fontSize: metrics.font,
        fontWeight: 500,
        whiteSpace: 'nowrap',
        transition: 'background-color 180ms, color 180ms',
        ...style,
      }}
    >
      {leading}
      {iconOnly ? null : (
        <span style={{ overflow: 'hidden', textOverflow: 'ellipsis', ...titleStyle, color: label }}>
          {title}
        </span>
      )}
    </button>
  );
}
