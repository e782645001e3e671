import type { CSSProperties, HTMLAttributes, KeyboardEvent, ReactNode, Ref } from 'react';
import { useTheme } from '@/lib/theme';
import './row.css';

/**
 * `item`: a list entry that fills while selected; `setting`: a row of a settings group;
 * `card`: a list card that fills while pointed at or focused; `result`: a search result button.
 */
export type RowVariant = 'item' | 'setting' | 'card' | 'result';

export interface RowProps extends Omit<HTMLAttributes<HTMLElement>, 'onClick' | 'role'> {
  variant: RowVariant;
  /** A click, Enter, and for a button Space too; a row with it is focusable and pressable. */
  onPress?: (() => void) | undefined;
  /** A button by default while pressable; a row that opens a page is a link. */
  role?: 'button' | 'link' | undefined;
  selected?: boolean | undefined;
  /** The fill while selected; the tertiary fill without one. */
  selectedFill?: string | undefined;
  /** Keeps the look of a pointed-at row while the row's menu is open. */
  menuOpen?: boolean | undefined;
  /** A real button element instead of a division. */
  as?: 'div' | 'button' | undefined;
  children?: ReactNode;
  /** The row's element while it is a division. */
  ref?: Ref<HTMLDivElement> | undefined;
}

const pressKeys = { button: ['Enter', ' '], link: ['Enter'] } as const;

/**
 * One row of a list. Hover, selection, focus and the content a row reveals are drawn by its
 * style sheet from the row's `data-*` state.
 */
export function Row({
  variant,
  onPress,
  role,
  selected = false,
  selectedFill,
  menuOpen = false,
  as = 'div',
  className,
  style,
  tabIndex,
  onKeyDown,
  children,
  ref,
  ...rest
}: RowProps) {
  const { tokens } = useTheme();
  const colours = {
    '--orlune-row-selected': selectedFill ?? tokens.fillsOpaque.tertiary,
    '--orlune-row-hover': tokens.fillsOpaque.quaternary,
  } as CSSProperties;
  const state = {
    className: className ? `orlune-row ${className}` : 'orlune-row',
    'data-variant': variant,
    'data-selected': selected || undefined,
    'data-pressable': onPress ? '' : undefined,
    'data-menu-open': menuOpen ? '' : undefined,
    style: { ...colours, ...style },
  };

  if (as === 'button') {
    return (
      <button type="button" {...rest} {...state} onClick={onPress} onKeyDown={onKeyDown}>
        {children}
      </button>
    );
  }

  const pressRole = role ?? (onPress ? 'button' : undefined);
  const keyDown = (event: KeyboardEvent<HTMLElement>) => {
    onKeyDown?.(event);
    const keys: readonly string[] = pressKeys[pressRole ?? 'button'];
    if (onPress && event.target === event.currentTarget && keys.includes(event.key)) {
      event.preventDefault();
      onPress();
    }
  };
  return (
    <div
      ref={ref}
      {...rest}
      {...state}
      role={pressRole}
      tabIndex={tabIndex ?? (onPress ? 0 : undefined)}
      onClick={onPress}
      onKeyDown={keyDown}
    >
      {children}
    </div>
  );
}

/** The label over an optional description, between a row's leading and trailing content. */
export function RowText({ children }: { children?: ReactNode }) {
  return <div className="orlune-row__text">{children}</div>;
}
