import type { HTMLAttributes, Ref } from 'react';
import { useTheme } from '@/lib/theme';
import { Icon } from './icon';
import type { MenuEntry } from './menu';
import { RowText } from './row';
import { Text } from './text';
import './menu.css';

export interface MenuItemProps extends HTMLAttributes<HTMLButtonElement> {
  entry: MenuEntry;
  ref?: Ref<HTMLButtonElement> | undefined;
}

/** One entry of a menu: a button, so Enter and Space choose it as a click does. */
export function MenuItem({ entry, ref, ...rest }: MenuItemProps) {
  const { tokens } = useTheme();
  const checkable = entry.checked !== undefined;
  return (
    <button
      ref={ref}
      type="button"
      role={checkable ? 'menuitemcheckbox' : 'menuitem'}
      aria-checked={checkable ? entry.checked : undefined}
      className="orlune-menu__item"
      data-divider={entry.divider || undefined}
      {...rest}
      style={{
        borderTop: entry.divider ? `1px solid ${tokens.labels.quinary}` : undefined,
        color: entry.destructive ? tokens.accents.red : tokens.labels.primary,
      }}
    >
      {entry.icon ? <Icon name={entry.icon} size={16} color="currentColor" /> : null}
      <RowText>
        <Text variant="subheadline" numberOfLines={1}>
          {entry.label}
        </Text>
        {entry.description ? (
          <Text variant="caption2" role="secondary" numberOfLines={2}>
            {entry.description}
          </Text>
        ) : null}
      </RowText>
      {entry.trailing}
    </button>
  );
}
