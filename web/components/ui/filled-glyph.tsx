import type { CSSProperties } from 'react';

const PATHS = {
  wrench:
    'M13.9 2.2a4.6 4.6 0 0 0-4.5 5.9l-6.6 6.6a1.9 1.9 0 1 0 2.7 2.7l6.6-6.6a4.6 4.6 0 0 0 5.9-4.5l-.1-.9-2.6 2.6-2.5-.4-.4-2.5 2.6-2.6z',
  running:
    'M10 2a8 8 0 1 0 0 16 8 8 0 0 0 0-16m-3.6 6.6a1.4 1.4 0 1 1 0 2.8 1.4 1.4 0 0 1 0-2.8m3.6 0a1.4 1.4 0 1 1 0 2.8 1.4 1.4 0 0 1 0-2.8m3.6 0a1.4 1.4 0 1 1 0 2.8 1.4 1.4 0 0 1 0-2.8',
  done: 'M10 2a8 8 0 1 0 0 16 8 8 0 0 0 0-16m3.9 5.3a.9.9 0 0 1 .1 1.3l-4.4 5a.9.9 0 0 1-1.3 0l-2.3-2.3a.9.9 0 1 1 1.3-1.3l1.6 1.6 3.7-4.2a.9.9 0 0 1 1.3-.1',
  failed:
    'M10 2a8 8 0 1 0 0 16 8 8 0 0 0 0-16M7.6 6.3 10 8.7l2.4-2.4a.9.9 0 1 1 1.3 1.3L11.3 10l2.4 2.4a.9.9 0 1 1-1.3 1.3L10 11.3l-2.4 2.4a.9.9 0 1 1-1.3-1.3L8.7 10 6.3 7.6a.9.9 0 1 1 1.3-1.3',
  mcp: 'M11.7 2.4a3 3 0 0 1 4.3 0 3 3 0 0 1 .8 2.5 3 3 0 0 1 2.5.8 3 3 0 0 1 0 4.3l-6.2 6.2a.4.4 0 0 0 0 .6l1.2 1.2a.8.8 0 1 1-1.1 1.1l-1.2-1.2a2 2 0 0 1 0-2.9l6.2-6.2a1.4 1.4 0 0 0-2-2L10.9 12a.8.8 0 0 1-1.1-1.1l5.2-5.2a1.4 1.4 0 0 0-2-2L5.2 11.5A.8.8 0 0 1 4 10.4zm-.6 2.8a.8.8 0 0 1 0 1.1l-4.6 4.6a1.4 1.4 0 0 0 2 2l4.6-4.6a.8.8 0 1 1 1.1 1.1l-4.6 4.6a3 3 0 0 1-4.3-4.3L10 5.2a.8.8 0 0 1 1.1 0',
} as const;

export type FilledGlyphName = keyof typeof PATHS;

export interface FilledGlyphProps {
  name: FilledGlyphName;
  size?: number | undefined;
  color?: string | undefined;
  style?: CSSProperties | undefined;
  /** Drawn at 72 % opacity, as marks beside a title are. */
  muted?: boolean | undefined;
}

/** Filled glyphs on a 20 × 20 grid: the tool wrench, tool status marks and the MCP logo. */
export function FilledGlyph({
  name,
  size = 20,
  color = 'currentColor',
  style,
  muted = false,
}: FilledGlyphProps) {
  return (
    <svg
      data-glyph={name}
      width={size}
      height={size}
      viewBox="0 0 20 20"
      aria-hidden="true"
      style={{ flexShrink: 0, display: 'block', opacity: muted ? 0.72 : undefined, ...style }}
    >
      <path
        d={PATHS[name]}
        fill={color}
        fillRule="evenodd"
        fillOpacity={name === 'mcp' ? 0.72 : 1}
      />
    </svg>
  );
}
