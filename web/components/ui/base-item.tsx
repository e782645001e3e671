import { useRef, useState, type ReactNode } from 'react';
import { Menu, type MenuEntry } from './menu';
import { Row, RowText } from './row';
import { isMenuKey, ROW_MENU_KEYS } from './row-menu-key';
import { RowMore } from './row-more';
import { ROVING_ITEM } from './use-roving-focus';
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
  /**
   * Entries of the row's menu, opened by the pointer with the "More" handle at its end and by
   * the keyboard with Shift+F10 or the menu key on the row.
   */
  menuItems?: readonly MenuEntry[] | undefined;
  onMenuSelect?: ((entryId: string, itemId: string) => void) | undefined;
  /** Accessible name of the row's menu. */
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
  const row = useRef<HTMLDivElement>(null);
  const selected = selectable && selectedId === id;

  return (
    <Row
      ref={row}
      variant="item"
      className="orlune-row--lazy"
      aria-current={selected || undefined}
      aria-keyshortcuts={menuItems ? ROW_MENU_KEYS : undefined}
      data-item={id}
      // A placeholder while loading: neither an entry of its list nor pressable.
      {...(loading ? {} : { [ROVING_ITEM]: '' })}
      selected={selected}
      menuOpen={menuOpen}
      onPress={onPress && !loading ? () => onPress(id) : undefined}
      onKeyDown={(event) => {
        if (menuItems && isMenuKey(event)) {
          event.preventDefault();
          setMenuOpen(true);
        }
      }}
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
            // The menu is drawn elsewhere in the page, but its clicks still pass through here.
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
                label={moreLabel}
                returnFocus={row}
                anchor={<RowMore onToggle={() => setMenuOpen((open) => !open)} />}
              />
            </div>
          ) : null}
        </>
      )}
    </Row>
  );
}
