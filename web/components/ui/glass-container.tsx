import type { CSSProperties, ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { GlassSurface } from './glass-surface';

export interface GlassContainerProps {
  /** Draw a glass surface; otherwise a plain box. */
  liquid?: boolean | undefined;
  /** The `level2` elevation shadow; on by default. */
  boxShadow?: boolean | undefined;
  radius?: number | undefined;
  /** Style of the outer box (size, position, margins). */
  style?: CSSProperties | undefined;
  /** Style of the inner surface (padding, layout, background of the plain box). */
  surfaceStyle?: CSSProperties | undefined;
  children?: ReactNode;
}

/** Wraps content in glass when `liquid` is on, else in a plain rounded box. */
export function GlassContainer({
  liquid = false,
  boxShadow = true,
  radius = 28,
  style,
  surfaceStyle,
  children,
}: GlassContainerProps) {
  const { tokens } = useTheme();
  const shadow = boxShadow ? tokens.elevation.level2 : 'none';
  if (liquid) {
    return (
      <GlassSurface
        radius={radius}
        style={{
          ...style,
          boxShadow: boxShadow ? `${shadow}, ${tokens.boxShadow.glass}` : tokens.boxShadow.glass,
        }}
        contentStyle={surfaceStyle}
      >
        {children}
      </GlassSurface>
    );
  }
  return (
    <div
      data-liquid="false"
      style={{ borderRadius: radius, boxShadow: shadow, ...style, ...surfaceStyle }}
    >
      {children}
    </div>
  );
}
