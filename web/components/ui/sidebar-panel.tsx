import { useMemo, useState, type ReactNode } from 'react';
import { motion, useReducedMotion, useTheme } from '@/lib/theme';
import { BaseItem, type BaseItemProps } from './base-item';
import { ListItem } from './list-item';
import { ScrollArea } from './scroll-area';
import { useRovingFocus } from './use-roving-focus';
import { useSpring } from './use-spring';

export const SIDEBAR_PANEL_WIDTH_PX = 280;
const NONE: readonly string[] = [];

export interface SidebarItem extends Omit<BaseItemProps, 'onPress' | 'selectedId'> {
  /** Runs first when the item is pressed. */
  onPress?: (() => void) | undefined;
}

export type SidebarEntry =
  | { type: 'item'; item: SidebarItem }
  | { type: 'section'; id: string; items: readonly SidebarItem[] }
  | {
      type: 'list';
      id: string;
      label: ReactNode;
      leading?: ReactNode;
      items: readonly SidebarItem[];
    };

export interface SidebarPanelProps {
  open: boolean;
  entries: readonly SidebarEntry[];
  header?: ReactNode;
  footer?: ReactNode;
  /** The highlighted item; without it the panel highlights what it last selected. */
  selectedId?: string | undefined;
  /** Receives the id of a pressed selectable item; without it the panel selects the item itself. */
  onItemClick?: ((id: string) => void) | undefined;
  /** Ids of the groups that start open. */
  expandedByDefault?: readonly string[] | undefined;
  /** Names the list as the page's navigation landmark. */
  navigationLabel?: string | undefined;
}

/** A collapsible column of items and groups; its width springs between 0 and 280 px. */
export function SidebarPanel({
  open,
  entries,
  header,
  footer,
  selectedId,
  onItemClick,
  expandedByDefault = NONE,
  navigationLabel,
}: SidebarPanelProps) {
  const { tokens } = useTheme();
  const reducedMotion = useReducedMotion();
  const target = open ? SIDEBAR_PANEL_WIDTH_PX : 0;
  const width = useSpring(target, motion.sidebarSpring, {
    immediate: reducedMotion,
    precision: 0.5,
  });
  const [ownSelection, setOwnSelection] = useState<string>();
  const highlighted = selectedId ?? ownSelection;
  const fullyOpen = open && width === SIDEBAR_PANEL_WIDTH_PX;
  // The rows of every group are one list of the arrow keys and one Tab stop.
  const { attach: attachRows, ...rowKeys } = useRovingFocus<HTMLElement>();

  // The content does not depend on the width, so frames of the spring skip it.
  const content = useMemo(() => {
    const press = (item: SidebarItem) => {
      item.onPress?.();
      if (!item.selectable) {
        return;
      }
      if (onItemClick) {
        onItemClick(item.id);
      } else {
        setOwnSelection(item.id);
      }
    };
    const row = (item: SidebarItem) => (
      <BaseItem key={item.id} {...item} selectedId={highlighted} onPress={() => press(item)} />
    );
    return entries.map((entry) => {
      switch (entry.type) {
        case 'item':
          return row(entry.item);
        case 'section':
          return <ListItem key={entry.id}>{entry.items.map(row)}</ListItem>;
        case 'list':
          return (
            <ListItem
              key={entry.id}
              label={entry.label}
              leading={entry.leading}
              defaultOpen={expandedByDefault.includes(entry.id)}
            >
              {entry.items.map(row)}
            </ListItem>
          );
      }
    });
  }, [entries, highlighted, onItemClick, expandedByDefault]);

  return (
    <aside
      data-state={open ? 'open' : 'closed'}
      aria-hidden={!open || undefined}
      style={{
        width,
        flexShrink: 0,
        height: '100%',
        overflow: fullyOpen ? 'visible' : 'hidden',
        pointerEvents: open ? undefined : 'none',
      }}
    >
      <div
        style={{
          width: SIDEBAR_PANEL_WIDTH_PX,
          height: '100%',
          display: 'flex',
          flexDirection: 'column',
          gap: 12,
          padding: 8,
          background: tokens.backgrounds.level2,
        }}
      >
        {header}
        <ScrollArea style={{ flex: 1 }}>
          <nav
            ref={attachRows}
            aria-label={navigationLabel}
            onKeyDown={rowKeys.onKeyDown}
            onFocus={rowKeys.onFocus}
          >
            {content}
          </nav>
        </ScrollArea>
        {footer}
      </div>
    </aside>
  );
}
