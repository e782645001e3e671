import {
  autoUpdate,
  flip,
  FloatingFocusManager,
  FloatingNode,
  FloatingPortal,
  FloatingTree,
  offset,
  shift,
  size,
  useDismiss,
  useFloating,
  useFloatingNodeId,
  useFloatingParentNodeId,
  useInteractions,
  useListNavigation,
  type Placement,
} from '@floating-ui/react';
import { useEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useTheme } from '@/lib/theme';
import { GlassContainer } from './glass-container';
import type { IconName } from './icon';
import { MenuItem } from './menu-item';

export interface MenuEntry {
  id: string;
  label: string;
  description?: string | undefined;
  icon?: IconName | undefined;
  trailing?: ReactNode;
  /** Draw a divider above this entry. */
  divider?: boolean | undefined;
  destructive?: boolean | undefined;
  /** An entry that is switched on or off: announced as a check box with its state. */
  checked?: boolean | undefined;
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
  /** The side of the anchor the menu opens on while there is room there. */
  side?: 'top' | 'bottom' | undefined;
  liquid?: boolean | undefined;
  /** The accessible name of the menu. */
  label?: string | undefined;
  /** Where the focus goes when the menu closes; what had it before opening without this. */
  returnFocus?: RefObject<HTMLElement | null> | undefined;
  /** The least width of the menu. */
  minWidth?: number | undefined;
}

const GAP = 8;
const EDGE = 8;
const MAX_HEIGHT = 250;

/**
 * A popover list of entries, 8 px from its anchor, flipped to the other side or shifted along
 * when the window has no room. The arrow keys, Home and End move between entries, Enter or Space
 * chooses one, Escape or Tab closes the menu.
 */
export function Menu(props: MenuProps) {
  const parentId = useFloatingParentNodeId();
  if (parentId === null) {
    return (
      <FloatingTree>
        <MenuNode {...props} />
      </FloatingTree>
    );
  }
  return <MenuNode {...props} />;
}

function MenuNode({
  entries,
  open,
  onOpenChange,
  anchor,
  onSelect,
  closeOnSelect = true,
  align = 'start',
  side = 'bottom',
  liquid = true,
  label,
  returnFocus,
  minWidth = 180,
}: MenuProps) {
  const { tokens } = useTheme();
  const nodeId = useFloatingNodeId();
  const visible = open && entries.length > 0;
  const [activeIndex, setActiveIndex] = useState<number | null>(null);
  const items = useRef<Array<HTMLElement | null>>([]);
  const placement: Placement = `${side}-${align}`;

  useEffect(() => {
    if (open && entries.length === 0) {
      onOpenChange(false);
    }
  }, [open, entries.length, onOpenChange]);

  const { floatingStyles, context } = useFloating({
    nodeId,
    open: visible,
    onOpenChange,
    placement,
    strategy: 'fixed',
    whileElementsMounted: autoUpdate,
    middleware: [
      offset(GAP),
      flip({ padding: EDGE }),
      shift({ padding: EDGE }),
      size({
        padding: EDGE,
        apply({ availableHeight, elements }) {
          elements.floating.style.setProperty(
            '--orlune-menu-max-height',
            `${Math.max(0, Math.min(MAX_HEIGHT, availableHeight))}px`,
          );
        },
      }),
    ],
  });
  const dismiss = useDismiss(context);
  const navigation = useListNavigation(context, {
    listRef: items,
    activeIndex,
    onNavigate: setActiveIndex,
    loop: true,
  });
  const { getReferenceProps, getFloatingProps, getItemProps } = useInteractions([
    dismiss,
    navigation,
  ]);

  const { setReference, setFloating } = context.refs;

  const choose = (entry: MenuEntry) => {
    entry.onSelect?.();
    onSelect?.(entry.id);
    if (closeOnSelect) {
      onOpenChange(false);
    }
  };

  return (
    <FloatingNode id={nodeId}>
      <span ref={setReference} style={{ display: 'inline-flex' }} {...getReferenceProps()}>
        {anchor}
      </span>
      {visible ? (
        <FloatingPortal>
          <FloatingFocusManager
            context={context}
            modal={false}
            initialFocus={0}
            returnFocus={returnFocus ?? true}
          >
            <div
              ref={setFloating}
              style={{ ...floatingStyles, zIndex: 1200, minWidth }}
              {...getFloatingProps()}
            >
              <GlassContainer
                liquid={liquid}
                radius={12}
                surfaceStyle={{ background: liquid ? undefined : tokens.backgrounds.level2 }}
              >
                <div
                  role="menu"
                  aria-label={label}
                  style={{
                    maxHeight: `var(--orlune-menu-max-height, ${MAX_HEIGHT}px)`,
                    overflowY: 'auto',
                    padding: '5px 4px',
                  }}
                >
                  {entries.map((entry, index) => (
                    <MenuItem
                      key={entry.id}
                      entry={entry}
                      ref={(element) => {
                        items.current[index] = element;
                      }}
                      // One entry is the menu's Tab stop: the active one, the first before any.
                      tabIndex={(activeIndex ?? 0) === index ? 0 : -1}
                      {...getItemProps({
                        onClick: () => choose(entry),
                        // Chosen on the key press itself, before the button would click on
                        // Space's release: the same for Enter and Space, and no second choice.
                        onKeyDown: (event) => {
                          if (event.key === 'Enter' || event.key === ' ') {
                            event.preventDefault();
                            choose(entry);
                          }
                        },
                      })}
                    />
                  ))}
                </div>
              </GlassContainer>
            </div>
          </FloatingFocusManager>
        </FloatingPortal>
      ) : null}
    </FloatingNode>
  );
}
