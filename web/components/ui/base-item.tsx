import { useState, type ReactNode } from 'react';
import { Button } from './button';
import { Menu, type MenuEntry } from './menu';
import { Row, RowText } from './row';
import { Skeleton } from './skeleton';
import { Text } from './text';

export interface BaseItemProps {
  id: string;
  label: ReactNode;
  description?: ReactNode;
  leading?: ReactNode;
  trailing?: ReactNode;
  selectable?: boolean | undefined;
  selectedId?: string | undefined;
  loading?: boolean | undefined;
  onPress?: ((id: string) => void) | undefined;
  /** Entries of the row's menu, opened by the "More" button at its end. */
  menuItems?: readonly MenuEntry[] | undefined;
  onMenuSelect?: ((entryId: string, itemId: string) => void) | undefined;
  /** Accessibility label of the menu button. */
  moreLabel?: string | undefined;
}

/** A list row: leading content, one-line label, optional description, trailing content. */
export function BaseItem({
  id,
  label,
  description,
  leading,
  trailing,
  selectable = false,
  selectedId,
  loading = false,
  onPress,
  menuItems,
  onMenuSelect,
  moreLabel = 'More',
}: BaseItemProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const selected = selectable && selectedId === id;

  return (
    <Row
      variant="item"
      className="orlune-row--lazy"
      aria-current={selected || undefined}
      data-item={id}
      selected={selected}
      menuOpen={menuOpen}
      onPress={onPress ? () => onPress(id) : undefined}
    >
      {loading ? (
        <Skeleton height={16} />
      ) : (
        <>
          {leading}
          <RowText>
            <Text variant="subheadline" role="label" numberOfLines={1}>
              {label}
            </Text>
            {description ? (
              <Text variant="caption2" role="secondary" numberOfLines={3}>
                {description}
              </Text>
            ) : null}
          </RowText>
          {trailing}
          {menuItems ? (
            <div
              className="orlune-row__reveal"
              data-reveal="pop"
              data-menu-button=""
              onClick={(event) => event.stopPropagation()}
            >
              <Menu
                open={menuOpen}
                onOpenChange={setMenuOpen}
                align="end"
                entries={menuItems}
                onSelect={(entryId) => onMenuSelect?.(entryId, id)}
                anchor={
                  <Button
                    variant="ghost-neutral"
                    size="s"
                    rounded
                    icon="Ellipsis"
                    aria-label={moreLabel}
                    onPress={() => setMenuOpen((open) => !open)}
                  />
                }
              />
            </div>
          ) : null}
        </>
      )}
    </Row>
  );
}
