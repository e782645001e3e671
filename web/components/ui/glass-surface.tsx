import type { CSSProperties, ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { glassLayers, type GlassEffect, type GlassMaterial } from './glass-material';

export interface GlassSurfaceProps {
  material?: GlassMaterial | undefined;
  effect?: GlassEffect | undefined;
  radius?: number | undefined;
  style?: CSSProperties | undefined;
  contentStyle?: CSSProperties | undefined;
  children?: ReactNode;
}

const FALLBACK_MATERIAL = {
  ultraThin: 'ultraThin',
  thin: 'thin',
  regular: 'medium',
  thick: 'thick',
  ultraThick: 'ultraThick',
} as const;

function supportsBackdropFilter(): boolean {
  if (typeof CSS === 'undefined' || typeof CSS.supports !== 'function') {
    return true;
  }
  return (
    CSS.supports('backdrop-filter', 'blur(1px)') ||
    CSS.supports('-webkit-backdrop-filter', 'blur(1px)')
  );
}

const fill: CSSProperties = { position: 'absolute', inset: 0, borderRadius: 'inherit' };

/** A translucent surface that blurs and saturates what lies behind it. */
export function GlassSurface({
  material = 'regular',
  effect = 'regular',
  radius = 28,
  style,
  contentStyle,
  children,
}: GlassSurfaceProps) {
  const { mode, tokens } = useTheme();
  const layers = glassLayers(material, effect, mode);
  // Without backdrop filters the material's own translucent fill stands in for the blur.
  const backdrop: CSSProperties = supportsBackdropFilter()
    ? { backdropFilter: layers.backdropFilter, WebkitBackdropFilter: layers.backdropFilter }
    : { background: tokens.material[FALLBACK_MATERIAL[material]] };

  return (
    <div
      data-glass={material}
      data-effect={effect}
      style={{
        position: 'relative',
        borderRadius: radius,
        border: `1px solid ${layers.border}`,
        boxShadow: tokens.boxShadow.glass,
        ...style,
      }}
    >
      <div data-glass-layer="backdrop" style={{ ...fill, ...backdrop }} />
      <div data-glass-layer="tint" style={{ ...fill, background: layers.tint }} />
      <div
        style={{
          position: 'relative',
          height: '100%',
          borderRadius: radius,
          overflow: 'hidden',
          ...contentStyle,
        }}
      >
        {children}
      </div>
    </div>
  );
}
