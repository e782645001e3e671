import { useState, type KeyboardEvent, type ReactNode } from 'react';
import { useReducedMotion, useTheme } from '@/lib/theme';
import { Button } from './button';
import { Menu, type MenuEntry } from './menu';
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

const MENU_BUTTON_MS = 320;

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
  const { tokens } = useTheme();
  const reducedMotion = useReducedMotion();
  const [hovered, setHovered] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const selected = selectable && selectedId === id;
  const showMenuButton = hovered || menuOpen;
  const half = MENU_BUTTON_MS / 2;

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target === event.currentTarget && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      onPress?.(id);
    }
  };

  return (
    <div
      role={onPress ? 'button' : undefined}
      tabIndex={onPress ? 0 : undefined}
      aria-current={selected || undefined}
      data-item={id}
      data-selected={selected || undefined}
      onClick={() => onPress?.(id)}
      onKeyDown={onKeyDown}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        padding: 8,
        borderRadius: 12,
        cursor: onPress ? 'pointer' : undefined,
        background: selected ? tokens.fillsOpaque.tertiary : tokens.transparent,
        transition: reducedMotion ? 'none' : 'background-color 250ms',
        contentVisibility: 'auto',
        containIntrinsicSize: 'auto 44px',
        outline: 'none',
      }}
    >
      {loading ? (
        <Skeleton height={16} />
      ) : (
        <>
          {leading}
          <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }}>
            <Text variant="subheadline" role="label" numberOfLines={1}>
              {label}
            </Text>
            {description ? (
              <Text variant="caption2" role="secondary" numberOfLines={3}>
                {description}
              </Text>
            ) : null}
          </div>
          {trailing}
          {menuItems ? (
            <div
              data-menu-button={showMenuButton ? 'shown' : 'hidden'}
              onClick={(event) => event.stopPropagation()}
              style={{
                flexShrink: 0,
                opacity: showMenuButton ? 1 : 0,
                transform: showMenuButton ? 'scale(1)' : 'scale(0.6)',
                pointerEvents: showMenuButton ? undefined : 'none',
                // Appearing, the button stays invisible for the first half of the transition.
                transition: reducedMotion
                  ? 'none'
                  : `opacity ${half}ms ${showMenuButton ? half : 0}ms, transform ${MENU_BUTTON_MS}ms`,
              }}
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
    </div>
  );
}
