import type { ThemeMode } from './types';

/** One colour (or shadow) token: the value in light mode and in dark mode. */
export interface TokenPair {
  readonly light: string;
  readonly dark: string;
}

function pair(light: string, dark: string = light): TokenPair {
  return { light, dark };
}

function black(alpha: number): string {
  return `rgba(0, 0, 0, ${alpha})`;
}

function white(alpha: number): string {
  return `rgba(255, 255, 255, ${alpha})`;
}

function rgb(r: number, g: number, b: number, alpha = 1): string {
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

const BRAND = rgb(38, 208, 124);
// The action colour where white text sits on it or it is text on a light surface: the bright
// brand green gives only 2:1 against white, this one 5.2:1.
const BRAND_DEEP = rgb(0, 125, 70);
const GRAY = pair(rgb(142, 142, 147), rgb(152, 152, 159));

export const palette = {
  accents: {
    // Deep enough for error text on the light and dark bubble fills (4.8:1 and 5:1).
    red: pair(rgb(215, 0, 21), rgb(255, 105, 97)),
    orange: pair(rgb(255, 141, 40), rgb(255, 146, 48)),
    yellow: pair(rgb(255, 204, 0), rgb(255, 214, 0)),
    green: pair(rgb(52, 199, 89), rgb(48, 209, 88)),
    mint: pair(rgb(0, 200, 179), rgb(0, 218, 195)),
    teal: pair(rgb(0, 195, 208), rgb(0, 210, 224)),
    cyan: pair(rgb(0, 192, 232), rgb(60, 211, 254)),
    blue: pair(rgb(0, 136, 255), rgb(60, 179, 254)),
    primary: pair(BRAND_DEEP, BRAND),
    brand: pair(BRAND_DEEP, BRAND),
    indigo: pair(rgb(97, 85, 245), rgb(109, 124, 255)),
    purple: pair(rgb(203, 48, 224), rgb(219, 52, 242)),
    pink: pair(rgb(255, 45, 85), rgb(255, 55, 95)),
    gray: GRAY,
    brown: pair(rgb(172, 127, 94), rgb(183, 138, 102)),
  },
  grays: {
    black: pair(black(1)),
    white: pair(white(1)),
    gray: GRAY,
  },
  fillsOpaque: {
    primary: pair(black(0.1), white(0.1)),
    secondary: pair(black(0.08), white(0.08)),
    tertiary: pair(black(0.05), white(0.05)),
    quaternary: pair(black(0.03), white(0.03)),
    quinary: pair(black(0.02), white(0.02)),
  },
  fillsVibrant: {
    primary: pair(rgb(217, 217, 217), rgb(36, 36, 36)),
    secondary: pair(rgb(230, 230, 230), rgb(20, 20, 20)),
    tertiary: pair(rgb(242, 242, 242), rgb(13, 13, 13)),
    quaternary: pair(rgb(247, 247, 247), rgb(9, 9, 9)),
    quinary: pair(rgb(251, 251, 251), rgb(7, 7, 7)),
  },
  labels: {
    primary: pair(black(0.85), white(0.85)),
    secondary: pair(black(0.56), white(0.55)),
    tertiary: pair(black(0.25), white(0.25)),
    quaternary: pair(black(0.1), white(0.1)),
    quinary: pair(black(0.05), white(0.05)),
    seximal: pair(black(0.03), white(0.03)),
    white: pair(white(1)),
    black: pair(black(1)),
    currentColor: pair('currentColor'),
  },
  labelsVibrant: {
    primary: pair(rgb(26, 26, 26), rgb(245, 245, 245)),
    secondary: pair(rgb(114, 114, 114), rgb(138, 138, 138)),
    tertiary: pair(rgb(191, 191, 191), rgb(64, 64, 64)),
    quaternary: pair(rgb(217, 217, 217), rgb(38, 38, 38)),
    quinary: pair(rgb(230, 230, 230), rgb(17, 17, 17)),
  },
  material: {
    ultraThick: pair(rgb(246, 246, 246, 0.84), rgb(40, 40, 40, 0.8)),
    thick: pair(rgb(246, 246, 246, 0.72), rgb(40, 40, 40, 0.7)),
    medium: pair(rgb(246, 246, 246, 0.6), rgb(40, 40, 40, 0.6)),
    thin: pair(rgb(246, 246, 246, 0.48), rgb(40, 40, 40, 0.5)),
    ultraThin: pair(rgb(246, 246, 246, 0.36), rgb(40, 40, 40, 0.4)),
  },
  glyphs: {
    neutralIdle: pair(rgb(26, 26, 26), rgb(245, 245, 245)),
    neutralDisabled: pair(rgb(191, 191, 191), rgb(64, 64, 64)),
    primaryIdle: pair(white(1)),
    primaryDisabled: pair(white(0.5)),
  },
  separator: {
    vibrant: pair(rgb(60, 60, 67, 0.29), rgb(84, 84, 88, 0.65)),
  },
  controls: {
    tint: pair(BRAND_DEEP),
    tintLight: pair(rgb(38, 208, 124, 0.1)),
    destructiveRed: pair(rgb(255, 205, 206), rgb(255, 208, 209)),
    // The label on that pink: the accent red there gives 3.8:1 (light) and 2:1 (dark); this
    // deeper red keeps 4.5:1 while the button is pointed at (darker pink) or pressed.
    destructiveLabel: pair(rgb(158, 0, 16)),
  },
  backgrounds: {
    level1: pair(rgb(255, 255, 255), rgb(30, 30, 30)),
    level2: pair(rgb(255, 255, 255), rgb(42, 42, 42)),
    level3: pair(rgb(255, 255, 255, 0.5), rgb(45, 45, 47, 0.7)),
  },
  overlay: pair(black(0.5), black(0.7)),
  overlayDim: pair(black(0.3), black(0.5)),
  shadow: pair(black(0.1), black(0.3)),
  transparent: pair('transparent'),
  boxShadow: {
    level1: pair(`0 1px 3px ${black(0.08)}`, `0 1px 3px ${black(0.3)}`),
    level2: pair(`0 4px 12px ${black(0.08)}`, `0 4px 12px ${black(0.35)}`),
    level3: pair(`0 8px 24px ${black(0.12)}`, `0 8px 24px ${black(0.45)}`),
    level4: pair(`0 16px 48px ${black(0.16)}`, `0 16px 48px ${black(0.55)}`),
    glass: pair(
      `0 8px 32px ${black(0.08)}, inset 0 1px 0 ${white(0.6)}`,
      `0 8px 32px ${black(0.4)}, inset 0 1px 0 ${white(0.08)}`,
    ),
    focusRingPrimary: pair(
      `0 0 0 3px ${rgb(38, 208, 124, 0.25)}, 0 0 0 6px ${rgb(38, 208, 124, 0.15)}`,
      `0 0 0 3px ${rgb(38, 208, 124, 0.4)}, 0 0 0 6px ${rgb(38, 208, 124, 0.28)}`,
    ),
    tooltip: pair(`0 2px 8px ${black(0.15)}`, `0 2px 8px ${black(0.5)}`),
    segmentedTrack: pair(`inset 0 1px 2px ${black(0.06)}`, `inset 0 1px 2px ${black(0.3)}`),
    segmentedThumb: pair(
      `0 1px 3px ${black(0.12)}, 0 1px 1px ${black(0.04)}`,
      `0 1px 3px ${black(0.4)}, 0 1px 1px ${black(0.2)}`,
    ),
    switchThumb: pair(
      `0 2px 6px ${black(0.15)}, 0 0 1px ${black(0.1)}`,
      `0 2px 6px ${black(0.45)}, 0 0 1px ${black(0.3)}`,
    ),
  },
  elevation: {
    level1: pair(`0 1px 2px ${black(0.06)}`, `0 1px 2px ${black(0.3)}`),
    level2: pair(
      `0 2px 8px ${black(0.08)}, 0 1px 2px ${black(0.04)}`,
      `0 2px 8px ${black(0.35)}, 0 1px 2px ${black(0.2)}`,
    ),
    level3: pair(
      `0 6px 20px ${black(0.1)}, 0 2px 4px ${black(0.05)}`,
      `0 6px 20px ${black(0.45)}, 0 2px 4px ${black(0.25)}`,
    ),
    level4: pair(
      `0 12px 40px ${black(0.14)}, 0 4px 8px ${black(0.06)}`,
      `0 12px 40px ${black(0.55)}, 0 4px 8px ${black(0.3)}`,
    ),
    segmentedTrack: pair(`inset 0 1px 2px ${black(0.06)}`, `inset 0 1px 2px ${black(0.3)}`),
    segmentedThumb: pair(`0 1px 3px ${black(0.12)}`, `0 1px 3px ${black(0.4)}`),
    switchThumb: pair(`0 2px 6px ${black(0.15)}`, `0 2px 6px ${black(0.45)}`),
  },
} as const;

type Resolved<T> = T extends TokenPair ? string : { readonly [K in keyof T]: Resolved<T[K]> };

/** The palette with every pair replaced by the value of one mode. */
export type Tokens = Resolved<typeof palette>;

function isPair(value: object): value is TokenPair {
  return 'light' in value && 'dark' in value;
}

function resolveNode(node: object, mode: ThemeMode): unknown {
  if (isPair(node)) {
    return node[mode];
  }
  return Object.fromEntries(
    Object.entries(node).map(([key, child]: [string, object]) => [key, resolveNode(child, mode)]),
  );
}

const resolved: Record<ThemeMode, Tokens> = {
  light: resolveNode(palette, 'light') as Tokens,
  dark: resolveNode(palette, 'dark') as Tokens,
};

/** The tokens of one mode; the same object for every call with that mode. */
export function resolveTokens(mode: ThemeMode): Tokens {
  return resolved[mode];
}
