import type { SVGProps } from 'react';

export interface GlyphProps extends Omit<SVGProps<SVGSVGElement>, 'color' | 'ref'> {
  size?: number;
  color?: string;
}

function LineGlyph({ size = 16, color = 'currentColor', children, ...rest }: GlyphProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke={color}
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      {...rest}
    >
      {children}
    </svg>
  );
}

/** One agent: a rounded head with an antenna and two eyes. */
export function AgentGlyph(props: GlyphProps) {
  return (
    <LineGlyph {...props}>
      <path d="M12 3v3" />
      <circle cx="12" cy="2.5" r="0.5" />
      <rect x="4" y="6" width="16" height="13" rx="5" />
      <path d="M9 11.5v1.5M15 11.5v1.5M9.5 16h5" />
    </LineGlyph>
  );
}

/** Several agents: one head in front of another. */
export function AgentsGlyph(props: GlyphProps) {
  return (
    <LineGlyph {...props}>
      <path d="M8 5.5V4a3 3 0 0 1 3-3h6a4 4 0 0 1 4 4v6a3 3 0 0 1-3 3h-1" />
      <rect x="2" y="8" width="14" height="12" rx="4.5" />
      <path d="M6.5 13v1.5M11.5 13v1.5M7 17.5h4" />
    </LineGlyph>
  );
}

/** The catalogue: a two-by-two grid of tiles, one of them a star. */
export function CatalogGlyph(props: GlyphProps) {
  return (
    <LineGlyph {...props}>
      <rect x="3" y="3" width="7" height="7" rx="2" />
      <rect x="14" y="3" width="7" height="7" rx="2" />
      <rect x="3" y="14" width="7" height="7" rx="2" />
      <path d="m17.5 13.5 1.1 2.2 2.4.35-1.75 1.7.4 2.4-2.15-1.15-2.15 1.15.4-2.4-1.75-1.7 2.4-.35z" />
    </LineGlyph>
  );
}
