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
import {
  useEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
  type RefObject,
} from 'react';
import { tabbable } from 'tabbable';
import { useTheme } from '@/lib/theme';
import { GlassContainer } from './glass-container';
import type { IconName } from './icon';
import { MenuItem } from './menu-item';
import { tabOutTarget } from './menu-tab-out';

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
 * chooses one, Escape closes the menu and gives the focus back to its trigger, Tab closes it and
 * moves on from the trigger. It renders no focus guards: WebKit exposes each guard to screen
 * readers as an unnamed button.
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

  const tabOut = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    const reference = context.elements.domReference;
    const trigger =
      returnFocus?.current ?? (reference ? tabbable(reference)[0] : undefined) ?? undefined;
    const target = trigger && tabOutTarget(trigger, event.currentTarget, event.shiftKey);
    if (!target) {
      // Nothing to move on to: the menu closes and the focus goes back as on Escape.
      event.preventDefault();
      onOpenChange(false);
      return;
    }
    event.preventDefault();
    // The focus leaves first, so closing does not hand it back to the trigger.
    target.focus();
    onOpenChange(false);
  };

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
        <FloatingPortal preserveTabOrder={false}>
          <FloatingFocusManager
            context={context}
            modal={false}
            guards={false}
            initialFocus={0}
            returnFocus={returnFocus ?? true}
          >
            {/* The menu role sits on the floating element, which carries the list's orientation. */}
            <div
              ref={setFloating}
              role="menu"
              aria-label={label}
              style={{ ...floatingStyles, zIndex: 1200, minWidth }}
              {...getFloatingProps({ onKeyDown: tabOut })}
            >
              <GlassContainer
                liquid={liquid}
                radius={12}
                surfaceStyle={{ background: liquid ? undefined : tokens.backgrounds.level2 }}
              >
                <div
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
