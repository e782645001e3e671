import type { HTMLAttributes } from 'react';
import './stack.css';

export type StackGap = 8 | 12 | 16;

export interface StackProps extends HTMLAttributes<HTMLElement> {
  gap: StackGap;
  as?: 'div' | 'section' | undefined;
}

/** Blocks one under another, `gap` pixels apart. */
export function Stack({ gap, as: Element = 'div', className, ...rest }: StackProps) {
  return (
    <Element
      {...rest}
      className={className ? `orlune-stack ${className}` : 'orlune-stack'}
      data-gap={gap}
    />
  );
}
