import type { CSSProperties, HTMLAttributes, ReactNode } from 'react';
import { useTextStyle, type TextRole, type TypographyVariant } from '@/lib/theme';

type TextElement = 'span' | 'p' | 'div' | 'label' | 'h1' | 'h2' | 'h3' | 'h4' | 'h5' | 'h6';

export interface TextProps extends Omit<HTMLAttributes<HTMLElement>, 'role' | 'color'> {
  variant?: TypographyVariant | undefined;
  /** Label colour by role; without one the text takes the surrounding colour. */
  role?: TextRole | undefined;
  /** The element's own weight; undefined follows the bold preference. */
  bold?: boolean | undefined;
  /** Clamps the text to this many lines with an ellipsis. */
  numberOfLines?: number | undefined;
  color?: string | undefined;
  as?: TextElement | undefined;
  children?: ReactNode;
}

export function lineClampStyle(lines: number | undefined): CSSProperties {
  if (!lines) {
    return {};
  }
  if (lines === 1) {
    return { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' };
  }
  return {
    display: '-webkit-box',
    WebkitBoxOrient: 'vertical',
    WebkitLineClamp: lines,
    overflow: 'hidden',
  };
}

/** Text in one variant of the type scale, sized by the text-size preference. */
export function Text({
  variant = 'body',
  role,
  bold,
  numberOfLines,
  color,
  as: Element = 'span',
  style,
  children,
  ...rest
}: TextProps) {
  const textStyle = useTextStyle(variant, { bold, role });
  return (
    <Element
      data-variant={variant}
      style={{
        margin: 0,
        ...textStyle,
        ...(color ? { color } : {}),
        ...lineClampStyle(numberOfLines),
        ...style,
      }}
      {...rest}
    >
      {children}
    </Element>
  );
}
