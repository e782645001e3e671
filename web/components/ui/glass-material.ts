import type { ThemeMode } from '@/lib/theme';

export type GlassMaterial = 'ultraThin' | 'thin' | 'regular' | 'thick' | 'ultraThick';
export type GlassEffect = 'regular' | 'clear';

interface MaterialParameters {
  blurBase: number;
  tintAlpha: Record<ThemeMode, number>;
  saturation: number;
}

export const GLASS_MATERIALS: Readonly<Record<GlassMaterial, MaterialParameters>> = {
  ultraThin: { blurBase: 4, tintAlpha: { light: 0.024, dark: 0.048 }, saturation: 158 },
  thin: { blurBase: 4.5, tintAlpha: { light: 0.028, dark: 0.054 }, saturation: 162 },
  regular: { blurBase: 5, tintAlpha: { light: 0.032, dark: 0.062 }, saturation: 166 },
  thick: { blurBase: 8, tintAlpha: { light: 0.048, dark: 0.084 }, saturation: 178 },
  ultraThick: { blurBase: 12, tintAlpha: { light: 0.064, dark: 0.105 }, saturation: 190 },
};

const CLEAR = { blur: 0.72, tint: 0.62, saturation: 0.88 };

export interface GlassLayers {
  backdropFilter: string;
  tint: string;
  border: string;
}

/** The backdrop filter, tint and border of one material in one mode. */
export function glassLayers(
  material: GlassMaterial,
  effect: GlassEffect,
  mode: ThemeMode,
): GlassLayers {
  const parameters = GLASS_MATERIALS[material];
  const clear = effect === 'clear';
  const blur = Math.max(
    6,
    Math.round(2.15 * Math.max(1, parameters.blurBase * (clear ? CLEAR.blur : 1))),
  );
  const saturation = Math.round(parameters.saturation * (clear ? CLEAR.saturation : 1));
  const alpha = Number((parameters.tintAlpha[mode] * (clear ? CLEAR.tint : 1)).toFixed(4));
  return {
    backdropFilter: `blur(${blur}px) saturate(${saturation}%)`,
    tint: mode === 'light' ? `rgba(255, 255, 255, ${alpha})` : `rgba(36, 40, 50, ${alpha})`,
    border: mode === 'light' ? 'rgba(255, 255, 255, 0.58)' : 'rgba(40, 40, 40, 0.34)',
  };
}
