import { Fragment } from 'react';
import { useTheme } from '@/lib/theme';
import { Button, type ButtonProps } from './button';
import { GlassContainer } from './glass-container';

export type ButtonGroupSize = 's' | 'm' | 'l';

const HEIGHTS: Record<ButtonGroupSize, number> = { s: 24, m: 36, l: 44 };
const PADDING = 4;

export interface ButtonGroupItem extends Omit<ButtonProps, 'size' | 'fullWidth' | 'rounded'> {
  id: string;
}

export interface ButtonGroupProps {
  items: readonly ButtonGroupItem[];
  size?: ButtonGroupSize | undefined;
  separators?: boolean | undefined;
  liquid?: boolean | undefined;
}

/** A pill-shaped row of buttons of equal width. */
export function ButtonGroup({
  items,
  size = 'm',
  separators = false,
  liquid = false,
}: ButtonGroupProps) {
  const { tokens } = useTheme();
  const height = HEIGHTS[size];
  return (
    <GlassContainer
      liquid={liquid}
      boxShadow={false}
      radius={height / 2}
      style={{ height }}
      surfaceStyle={{
        display: 'flex',
        alignItems: 'center',
        height,
        padding: PADDING,
        background: liquid ? undefined : tokens.labelsVibrant.quinary,
      }}
    >
      <div
        role="group"
        data-size={size}
        style={{ display: 'flex', alignItems: 'center', width: '100%', height: '100%' }}
      >
        {items.map(({ id, ...item }, index) => (
          <Fragment key={id}>
            {separators && index > 0 ? (
              <span
                data-separator=""
                style={{
                  width: 1,
                  height: height / 2,
                  flexShrink: 0,
                  background: tokens.labelsVibrant.quaternary,
                }}
              />
            ) : null}
            <div style={{ flex: '1 1 0', minWidth: 0, height: '100%' }}>
              <Button
                {...item}
                size={size}
                rounded
                fullWidth
                style={{ height: '100%', ...item.style }}
              />
            </div>
          </Fragment>
        ))}
      </div>
    </GlassContainer>
  );
}
