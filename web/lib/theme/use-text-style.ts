import { useContext, useMemo, type CSSProperties } from 'react';
import { resolveTokens } from './palette';
import { ThemeContext } from './theme-provider';
import { TypographySettingsContext } from './typography-settings';
import type { TypographyVariant } from './types';
import { typographyStyle } from './typography';

export type TextRole = 'label' | 'secondary' | 'tertiary' | 'current';

export interface TextStyleOptions {
  /** The element's own weight; undefined follows the bold preference. */
  bold?: boolean | undefined;
  role?: TextRole | undefined;
}

/**
 * The style of a text element. Without providers around it the text is
 * "Large", regular weight, in light colours.
 */
export function useTextStyle(
  variant: TypographyVariant,
  { bold, role }: TextStyleOptions = {},
): CSSProperties {
  const theme = useContext(ThemeContext);
  const settings = useContext(TypographySettingsContext);
  const labels = (theme?.tokens ?? resolveTokens('light')).labels;
  const textSize = settings?.textSize ?? 'Large';
  const globalBold = settings?.bold ?? false;

  return useMemo(() => {
    const color =
      role === 'label'
        ? labels.primary
        : role === 'secondary'
          ? labels.secondary
          : role === 'tertiary'
            ? labels.tertiary
            : 'currentColor';
    const style = typographyStyle(variant, textSize, { bold, globalBold });
    // A bare number would be a multiple of the font size in a DOM style.
    return { ...style, lineHeight: `${style.lineHeight}px`, color };
  }, [variant, textSize, bold, globalBold, role, labels]);
}
