import type { CSSProperties, ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import './avatar.css';

export type AvatarSize =
  'xxxs' | 'xxs' | 'xss' | 'xs' | 's' | 'm' | 'ml' | 'l' | 'xl' | 'xxl' | 'auto';

export const AVATAR_SIZES: Readonly<Record<AvatarSize, number>> = {
  xxxs: 20,
  xxs: 24,
  xss: 28,
  xs: 32,
  s: 36,
  m: 40,
  ml: 48,
  l: 52,
  xl: 68,
  xxl: 96,
  auto: 40,
};

export interface AvatarProps {
  size?: AvatarSize | undefined;
  width?: number | undefined;
  height?: number | undefined;
  shape?: 'round' | 'square' | undefined;
  shadow?: boolean | undefined;
  src?: string | undefined;
  alt?: string | undefined;
  style?: CSSProperties | undefined;
  children?: ReactNode;
}

/** A clipped picture (or any content) in one of the avatar sizes. */
export function Avatar({
  size = 'm',
  width,
  height,
  shape = 'round',
  shadow = false,
  src,
  alt = '',
  style,
  children,
}: AvatarProps) {
  const { tokens } = useTheme();
  const edge = AVATAR_SIZES[size];
  return (
    <div
      className="orlune-avatar"
      data-size={size}
      data-shape={shape}
      style={{
        width: width ?? edge,
        height: height ?? edge,
        flexShrink: 0,
        overflow: 'hidden',
        borderRadius: shape === 'round' ? '50%' : 12,
        boxShadow: shadow ? tokens.elevation.level2 : undefined,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        ...style,
      }}
    >
      {src ? <img src={src} alt={alt} /> : children}
    </div>
  );
}
