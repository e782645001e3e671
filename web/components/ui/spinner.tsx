import { useEffect } from 'react';
import { useTheme } from '@/lib/theme';
import { ensureKitStyles } from './kit-styles';

export type SpinnerSize = 'small' | 'large';

const DIAMETER: Record<SpinnerSize, number> = { small: 20, large: 36 };

export interface SpinnerProps {
  size?: SpinnerSize | undefined;
  color?: string | undefined;
  /** Fill at least the height of the window. */
  fullScreen?: boolean | undefined;
  'aria-label'?: string | undefined;
}

/** A centred activity indicator. */
export function Spinner({ size = 'large', color, fullScreen = false, ...rest }: SpinnerProps) {
  const { tokens } = useTheme();
  useEffect(ensureKitStyles, []);
  const diameter = DIAMETER[size];
  const stroke = size === 'large' ? 3.5 : 2.5;
  const radius = (diameter - stroke) / 2;
  const circumference = 2 * Math.PI * radius;

  return (
    <div
      role="progressbar"
      aria-busy="true"
      aria-label={rest['aria-label']}
      data-size={size}
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        padding: 24,
        ...(fullScreen ? { minHeight: '100vh', width: '100%' } : {}),
      }}
    >
      <svg
        width={diameter}
        height={diameter}
        viewBox={`0 0 ${diameter} ${diameter}`}
        aria-hidden="true"
        style={{ animation: 'orlune-spin 800ms linear infinite' }}
      >
        <circle
          cx={diameter / 2}
          cy={diameter / 2}
          r={radius}
          fill="none"
          stroke={color ?? tokens.accents.brand}
          strokeWidth={stroke}
          strokeLinecap="round"
          strokeDasharray={`${circumference * 0.7} ${circumference}`}
        />
      </svg>
    </div>
  );
}
