import { useEffect } from 'react';
import { useTheme } from '@/lib/theme';
import { ensureKitStyles } from './kit-styles';
import { SUN_RAYS_COUNT, sunRayOpacity } from './sun-loader-opacity';

export type SunLoaderSize = 'xs' | 's' | 'm' | 'l';

const SIZES: Record<SunLoaderSize, { box: number; ray: number; width: number }> = {
  xs: { box: 8, ray: 2, width: 1.25 },
  s: { box: 12, ray: 4, width: 1.5 },
  m: { box: 16, ray: 5, width: 1.75 },
  l: { box: 20, ray: 6, width: 2 },
};

const CYCLE_MS = 1000;

export interface SunLoaderProps {
  size?: SunLoaderSize | undefined;
  color?: string | undefined;
  'aria-label'?: string | undefined;
}

/** Eight rays 45° apart whose opacities chase each other round once a second. */
export function SunLoader({ size = 's', color, 'aria-label': label }: SunLoaderProps) {
  const { tokens } = useTheme();
  useEffect(ensureKitStyles, []);
  const { box, ray, width } = SIZES[size];
  const centre = box / 2;
  const outer = centre - width / 2;
  const inner = Math.max(0, outer - ray);

  return (
    <svg
      data-size={size}
      width={box}
      height={box}
      viewBox={`0 0 ${box} ${box}`}
      role={label ? 'img' : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
      style={{ display: 'block', flexShrink: 0, overflow: 'visible' }}
    >
      {Array.from({ length: SUN_RAYS_COUNT }, (_, index) => {
        const angle = (index * 2 * Math.PI) / SUN_RAYS_COUNT;
        const dx = Math.sin(angle);
        const dy = -Math.cos(angle);
        return (
          <line
            key={index}
            data-ray={index}
            x1={centre + dx * inner}
            y1={centre + dy * inner}
            x2={centre + dx * outer}
            y2={centre + dy * outer}
            stroke={color ?? tokens.accents.brand}
            strokeWidth={width}
            strokeLinecap="round"
            style={{
              opacity: sunRayOpacity(0, index),
              // A negative delay starts ray i at phase i / 8 of the shared cycle.
              animation: `orlune-sun-ray ${CYCLE_MS}ms linear ${(-index * CYCLE_MS) / SUN_RAYS_COUNT}ms infinite`,
            }}
          />
        );
      })}
    </svg>
  );
}
