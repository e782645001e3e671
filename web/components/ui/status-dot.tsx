import { useTheme, type Tokens } from '@/lib/theme';

export type AccentName = keyof Tokens['accents'];

export interface StatusDotProps {
  color?: AccentName | undefined;
  'aria-label'?: string | undefined;
}

/** An 8 × 8 circle in an accent colour. */
export function StatusDot({ color = 'primary', 'aria-label': label }: StatusDotProps) {
  const { tokens } = useTheme();
  return (
    <span
      data-color={color}
      role={label ? 'img' : undefined}
      aria-label={label}
      style={{
        display: 'inline-block',
        flexShrink: 0,
        width: 8,
        height: 8,
        borderRadius: '50%',
        background: tokens.accents[color],
      }}
    />
  );
}
