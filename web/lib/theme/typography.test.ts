import { describe, expect, it } from 'vitest';
import { TEXT_SIZES, typeScale, typographyStyle } from './typography';
import type { TextSize, TypographyVariant } from './types';

describe('type scale', () => {
  it('sets body text at xxxLarge to 20 px on a 27 px line', () => {
    expect(typographyStyle('body', 'xxxLarge')).toMatchObject({
      fontSize: 20,
      lineHeight: 27,
      letterSpacing: -0.05,
    });
  });

  // Font size and line height in px for each variant at each text size.
  const table: Record<TypographyVariant, [number, number][]> = {
    //            xSmall    Small     Medium    Large     xLarge    xxLarge   xxxLarge
    largeTitle: [
      [24, 29],
      [26, 31],
      [27, 32],
      [28, 34],
      [30, 36],
      [34, 41],
      [38, 46],
    ],
    title1: [
      [19, 23],
      [20, 24],
      [21, 25],
      [22, 26],
      [24, 29],
      [27, 32],
      [30, 36],
    ],
    title2: [
      [15, 19],
      [17, 21],
      [17, 21],
      [18, 23],
      [19, 24],
      [22, 28],
      [24, 30],
    ],
    title3: [
      [14, 18],
      [15, 19],
      [15, 19],
      [16, 20],
      [17, 21],
      [19, 24],
      [22, 28],
    ],
    headline: [
      [13, 17],
      [14, 18],
      [14, 18],
      [15, 20],
      [16, 21],
      [18, 23],
      [20, 26],
    ],
    body: [
      [13, 18],
      [14, 19],
      [14, 19],
      [15, 20],
      [16, 22],
      [18, 24],
      [20, 27],
    ],
    callout: [
      [12, 16],
      [13, 18],
      [14, 19],
      [14, 19],
      [15, 20],
      [17, 23],
      [19, 26],
    ],
    subheadline: [
      [11, 15],
      [12, 16],
      [13, 18],
      [13, 18],
      [14, 19],
      [16, 22],
      [18, 24],
    ],
    footnote: [
      [10, 14],
      [11, 15],
      [12, 16],
      [12, 16],
      [13, 18],
      [15, 20],
      [16, 22],
    ],
    caption1: [
      [9, 12],
      [10, 14],
      [11, 15],
      [11, 15],
      [12, 16],
      [13, 18],
      [15, 20],
    ],
    caption2: [
      [9, 12],
      [10, 14],
      [11, 15],
      [11, 15],
      [12, 16],
      [13, 18],
      [15, 20],
    ],
  };

  it.each(Object.keys(typeScale) as TypographyVariant[])(
    'sizes %s at every text size',
    (variant) => {
      const sizes = TEXT_SIZES.map((size: TextSize) => {
        const { fontSize, lineHeight } = typographyStyle(variant, size);
        return [fontSize, lineHeight];
      });
      expect(sizes).toEqual(table[variant]);
    },
  );

  it.each([
    [undefined, false, '400'],
    [undefined, true, '700'],
    [true, false, '700'],
    [false, true, '400'],
  ] as const)('own bold %s with global bold %s gives weight %s', (bold, globalBold, weight) => {
    expect(typographyStyle('callout', 'Large', { bold, globalBold }).fontWeight).toBe(weight);
  });

  it('uses the Inter Variable stack', () => {
    expect(typographyStyle('caption2', 'Small').fontFamily).toBe(
      '"Inter Variable", -apple-system, BlinkMacSystemFont, "SF Pro Text", "SF Pro Display", "Segoe UI", "Helvetica Neue", sans-serif',
    );
  });
});
