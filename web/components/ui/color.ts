/** A colour as red, green, blue (0–255) and alpha (0–1). */
export interface Rgba {
  r: number;
  g: number;
  b: number;
  a: number;
}

const FUNCTIONAL = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:[\s,/]+([\d.]+%?))?\s*\)$/i;

/** Reads rgb()/rgba(), #rgb/#rrggbb/#rrggbbaa and "transparent"; anything else is undefined. */
export function parseColor(color: string): Rgba | undefined {
  const value = color.trim();
  if (value.toLowerCase() === 'transparent') {
    return { r: 0, g: 0, b: 0, a: 0 };
  }
  const match = FUNCTIONAL.exec(value);
  if (match) {
    const alpha = match[4];
    const a =
      alpha === undefined
        ? 1
        : alpha.endsWith('%')
          ? Number(alpha.slice(0, -1)) / 100
          : Number(alpha);
    return { r: Number(match[1]), g: Number(match[2]), b: Number(match[3]), a };
  }
  if (/^#([\da-f]{3}|[\da-f]{6}|[\da-f]{8})$/i.test(value)) {
    const hex =
      value.length === 4
        ? [...value.slice(1)].map((digit) => digit + digit).join('')
        : value.slice(1);
    const channel = (index: number) => parseInt(hex.slice(index * 2, index * 2 + 2), 16);
    return {
      r: channel(0),
      g: channel(1),
      b: channel(2),
      a: hex.length === 8 ? channel(3) / 255 : 1,
    };
  }
  return undefined;
}

export function formatColor({ r, g, b, a }: Rgba): string {
  return `rgba(${Math.round(r)}, ${Math.round(g)}, ${Math.round(b)}, ${a})`;
}

/**
 * Multiplies red, green and blue by one minus the amount. The alpha is dropped,
 * so a translucent fill becomes opaque (black at 0.05 turns plain black).
 */
export function darken(color: string, amount: number): string {
  const parsed = parseColor(color);
  if (!parsed) {
    return color;
  }
  const factor = 1 - amount;
  return formatColor({ r: parsed.r * factor, g: parsed.g * factor, b: parsed.b * factor, a: 1 });
}

/** Replaces the alpha with 0.5. */
export function fade(color: string): string {
  const parsed = parseColor(color);
  return parsed ? formatColor({ ...parsed, a: 0.5 }) : color;
}

/** Replaces the alpha with the given one. */
export function withAlpha(color: string, alpha: number): string {
  const parsed = parseColor(color);
  return parsed ? formatColor({ ...parsed, a: alpha }) : color;
}

function relativeLuminance({ r, g, b }: Rgba): number {
  const linear = (channel: number) => {
    const value = channel / 255;
    return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/**
 * The contrast ratio (1–21) of two opaque colours, as the accessibility guidelines measure it;
 * undefined when either cannot be read.
 */
export function contrastRatio(first: string, second: string): number | undefined {
  const a = parseColor(first);
  const b = parseColor(second);
  if (!a || !b) return undefined;
  const [light, dark] = [relativeLuminance(a), relativeLuminance(b)].sort((x, y) => y - x) as [
    number,
    number,
  ];
  return (light + 0.05) / (dark + 0.05);
}
