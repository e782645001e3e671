import type { TextSize, TypographyVariant } from './types';

interface TypeScaleEntry {
  readonly size: number;
  readonly lineHeight: number;
  readonly letterSpacing: number;
}

/** Base sizes in px at text size "Large", line-height factors and letter spacing in px. */
export const typeScale: Readonly<Record<TypographyVariant, TypeScaleEntry>> = {
  largeTitle: { size: 28, lineHeight: 1.2, letterSpacing: -0.4 },
  title1: { size: 22, lineHeight: 1.2, letterSpacing: -0.3 },
  title2: { size: 18, lineHeight: 1.25, letterSpacing: -0.25 },
  title3: { size: 16, lineHeight: 1.25, letterSpacing: -0.2 },
  headline: { size: 15, lineHeight: 1.3, letterSpacing: -0.1 },
  body: { size: 15, lineHeight: 1.35, letterSpacing: -0.05 },
  callout: { size: 14, lineHeight: 1.35, letterSpacing: 0 },
  subheadline: { size: 13, lineHeight: 1.35, letterSpacing: 0 },
  footnote: { size: 12, lineHeight: 1.35, letterSpacing: 0 },
  caption1: { size: 11, lineHeight: 1.35, letterSpacing: 0 },
  caption2: { size: 11, lineHeight: 1.35, letterSpacing: 0 },
};

export const textSizeFactors: Readonly<Record<TextSize, number>> = {
  xSmall: 12 / 14,
  Small: 13 / 14,
  Medium: 13.5 / 14,
  Large: 1,
  xLarge: 15 / 14,
  xxLarge: 17 / 14,
  xxxLarge: 19 / 14,
};

export const TEXT_SIZES = Object.keys(textSizeFactors) as readonly TextSize[];

export const FONT_FAMILY =
  '"Inter Variable", -apple-system, BlinkMacSystemFont, "SF Pro Text", "SF Pro Display", "Segoe UI", "Helvetica Neue", sans-serif';

/** Sizes in px (`useTextStyle` gives the DOM form, with the line height in "px"). */
export interface TypographyStyle {
  fontSize: number;
  lineHeight: number;
  letterSpacing: number;
  fontWeight: '400' | '700';
  fontFamily: string;
}

export interface TypographyOptions {
  /** The element's own choice; when undefined the global preference decides. */
  bold?: boolean | undefined;
  globalBold?: boolean | undefined;
}

export function typographyStyle(
  variant: TypographyVariant,
  textSize: TextSize,
  { bold, globalBold = false }: TypographyOptions = {},
): TypographyStyle {
  const entry = typeScale[variant];
  const fontSize = Math.round(entry.size * textSizeFactors[textSize]);
  return {
    fontSize,
    lineHeight: Math.round(fontSize * entry.lineHeight),
    letterSpacing: entry.letterSpacing,
    fontWeight: (bold ?? globalBold) ? '700' : '400',
    fontFamily: FONT_FAMILY,
  };
}
