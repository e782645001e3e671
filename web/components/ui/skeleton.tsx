import { useEffect, type CSSProperties } from 'react';
import { useReducedMotion, useTheme } from '@/lib/theme';
import { ensureKitStyles } from './kit-styles';

export interface SkeletonProps {
  /** Block height in px; at least 12 px and one line. */
  height?: number | undefined;
  width?: CSSProperties['width'] | undefined;
  radius?: number | undefined;
  style?: CSSProperties | undefined;
}

const STRIP_WIDTH = 0.55;

/** A placeholder block crossed by a shimmer strip every 2 s. */
export function Skeleton({ height, width = '100%', radius = 6, style }: SkeletonProps) {
  const { tokens } = useTheme();
  const reducedMotion = useReducedMotion();
  useEffect(ensureKitStyles, []);
  const gradient = [
    `${tokens.transparent} 0%`,
    `${tokens.labels.seximal} 18%`,
    `${tokens.labels.quinary} 32%`,
    `${tokens.fillsOpaque.secondary} 42%`,
    `${tokens.fillsOpaque.primary} 50%`,
    `${tokens.fillsOpaque.secondary} 58%`,
    `${tokens.labels.quinary} 68%`,
    `${tokens.labels.seximal} 82%`,
    `${tokens.transparent} 100%`,
  ].join(', ');

  return (
    <div
      data-skeleton=""
      aria-hidden="true"
      style={{
        position: 'relative',
        overflow: 'hidden',
        width,
        height: Math.max(12, height ?? 0),
        minHeight: '1lh',
        borderRadius: radius,
        background: tokens.fillsOpaque.quinary,
        ...style,
      }}
    >
      <div
        data-shimmer={reducedMotion ? 'still' : 'running'}
        style={{
          position: 'absolute',
          top: 0,
          bottom: 0,
          left: reducedMotion ? `${((1 - STRIP_WIDTH) / 2) * 100}%` : 0,
          width: `${STRIP_WIDTH * 100}%`,
          background: `linear-gradient(90deg, ${gradient})`,
          animation: reducedMotion ? 'none' : 'orlune-shimmer 2s linear infinite',
        }}
      />
    </div>
  );
}
