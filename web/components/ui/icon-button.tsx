import type { ButtonHTMLAttributes } from 'react';
import { Icon, type IconName } from './icon';

export interface IconButtonProps extends Omit<
  ButtonHTMLAttributes<HTMLButtonElement>,
  'aria-label' | 'children' | 'type'
> {
  /** The button's accessible name; nothing of it is drawn. */
  label: string;
  icon: IconName;
  /** Width and height of the square, 28 px when left out. */
  size?: number;
  iconSize?: number;
  /** The icon's colour; the primary label colour when left out. */
  iconColor?: string | undefined;
}

/** A square button showing only an icon, with no background of its own. */
export function IconButton({
  label,
  icon,
  size = 28,
  iconSize = 16,
  iconColor,
  disabled,
  style,
  ...rest
}: IconButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      disabled={disabled}
      {...rest}
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        flexShrink: 0,
        width: size,
        height: size,
        padding: 0,
        border: 'none',
        borderRadius: 8,
        background: 'transparent',
        cursor: disabled ? 'default' : 'pointer',
        opacity: disabled ? 0.35 : 1,
        ...style,
      }}
    >
      <Icon name={icon} size={iconSize} color={iconColor} />
    </button>
  );
}
