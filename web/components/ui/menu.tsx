import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTheme } from '@/lib/theme';
import { GlassContainer } from './glass-container';
import { Icon, type IconName } from './icon';
import { RowText } from './row';
import { Text } from './text';

export interface MenuEntry {
  id: string;
  label: string;
  description?: string | undefined;
  icon?: IconName | undefined;
  trailing?: ReactNode;
  /** Draw a divider above this entry. */
  divider?: boolean | undefined;
  destructive?: boolean | undefined;
  onSelect?: (() => void) | undefined;
}

export interface MenuProps {
  entries: readonly MenuEntry[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The element the menu hangs from. */
  anchor: ReactNode;
  onSelect?: ((id: string) => void) | undefined;
  closeOnSelect?: boolean | undefined;
  /** Which edge of the anchor the menu lines up with. */
  align?: 'start' | 'end' | undefined;
  liquid?: boolean | undefined;
}

const GAP = 8;

/** A popover list of entries, 8 px below its anchor. */
export function Menu({
  entries,
  open,
  onOpenChange,
  anchor,
  onSelect,
  closeOnSelect = true,
  align = 'start',
  liquid = true,
}: MenuProps) {
  const { tokens } = useTheme();
  const anchorRef = useRef<HTMLSpanElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left?: number; right?: number }>();
  const visible = open && entries.length > 0;

  useEffect(() => {
    if (open && entries.length === 0) {
      onOpenChange(false);
    }
  }, [open, entries.length, onOpenChange]);

  useLayoutEffect(() => {
    const rect = anchorRef.current?.getBoundingClientRect();
    if (!visible || !rect) {
      return;
    }
    setPlace(
      align === 'end'
        ? { top: rect.bottom + GAP, right: window.innerWidth - rect.right }
        : { top: rect.bottom + GAP, left: rect.left },
    );
  }, [visible, align]);

  useEffect(() => {
    if (!visible) {
      return;
    }
    const outside = (event: Event) => {
      const target = event.target as Node;
      if (!popover.current?.contains(target) && !anchorRef.current?.contains(target)) {
        onOpenChange(false);
      }
    };
    const escape = (event: KeyboardEvent) => event.key === 'Escape' && onOpenChange(false);
    document.addEventListener('pointerdown', outside);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('pointerdown', outside);
      document.removeEventListener('keydown', escape);
    };
  }, [visible, onOpenChange]);

  const choose = (entry: MenuEntry) => {
    entry.onSelect?.();
    onSelect?.(entry.id);
    if (closeOnSelect) {
      onOpenChange(false);
    }
  };

  return (
    <span ref={anchorRef} style={{ display: 'inline-flex' }}>
      {anchor}
      {visible && place
        ? createPortal(
            <div ref={popover} style={{ position: 'fixed', zIndex: 1000, minWidth: 180, ...place }}>
              <GlassContainer
                liquid={liquid}
                radius={12}
                surfaceStyle={{ background: liquid ? undefined : tokens.backgrounds.level2 }}
              >
                <div role="menu" style={{ maxHeight: 250, overflowY: 'auto', padding: '5px 12px' }}>
                  {entries.map((entry) => (
                    <div
                      key={entry.id}
                      role="menuitem"
                      tabIndex={0}
                      data-divider={entry.divider || undefined}
                      onClick={() => choose(entry)}
                      onKeyDown={(event) =>
                        (event.key === 'Enter' || event.key === ' ') && choose(entry)
                      }
                      style={{
                        display: 'flex',
                        alignItems: 'center',
                        gap: 8,
                        padding: '10px 0',
                        cursor: 'pointer',
                        outline: 'none',
                        borderTop: entry.divider ? `1px solid ${tokens.labels.quinary}` : undefined,
                        color: entry.destructive ? tokens.accents.red : tokens.labels.primary,
                      }}
                    >
                      {entry.icon ? (
                        <Icon name={entry.icon} size={16} color="currentColor" />
                      ) : null}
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
                    </div>
                  ))}
                </div>
              </GlassContainer>
            </div>,
            document.body,
          )
        : null}
    </span>
  );
}
