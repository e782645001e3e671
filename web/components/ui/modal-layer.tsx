// The layer under every modal of the app: a backdrop over the window, the focus held inside while
// it is open (Tab cycles through the modal, the page behind is inert), its first field focused on
// opening, and the focus given back to what opened it on closing. Escape closes the innermost
// layer only: a menu open inside a modal closes before the modal does.
import {
  FloatingFocusManager,
  FloatingNode,
  FloatingPortal,
  FloatingTree,
  useDismiss,
  useFloating,
  useFloatingNodeId,
  useFloatingParentNodeId,
  useInteractions,
} from '@floating-ui/react';
import {
  useEffect,
  type CSSProperties,
  type HTMLAttributes,
  type KeyboardEvent,
  type KeyboardEventHandler,
  type ReactNode,
  type RefObject,
} from 'react';
import { tabbable } from 'tabbable';

export interface ModalLayerProps extends Omit<HTMLAttributes<HTMLDivElement>, 'role' | 'style'> {
  onDismiss: () => void;
  role?: 'dialog' | 'alertdialog' | undefined;
  /** The backdrop's look; it always covers the window. */
  backdropStyle?: CSSProperties | undefined;
  /** Data attribute naming the backdrop, for tests and style. */
  backdropAttribute?: string | undefined;
  /** The modal's own box. */
  style?: CSSProperties | undefined;
  /** What gets the focus on opening; the first focusable element inside without it. */
  initialFocus?: RefObject<HTMLElement | null> | undefined;
  /**
   * Whether the content has its fields yet: a modal that opens on a spinner holds the focus on
   * itself and hands it to its first field once this turns true.
   */
  ready?: boolean | undefined;
  children?: ReactNode;
}

const FIELDS =
  'input:not([disabled]), textarea:not([disabled]), button:not([disabled]), [tabindex="0"]';

/** A modal in a layer of its own; nested layers (menus) keep working inside it. */
export function ModalLayer(props: ModalLayerProps) {
  const parentId = useFloatingParentNodeId();
  if (parentId === null) {
    return (
      <FloatingTree>
        <ModalLayerNode {...props} />
      </FloatingTree>
    );
  }
  return <ModalLayerNode {...props} />;
}

function ModalLayerNode({
  onDismiss,
  role = 'dialog',
  backdropStyle,
  backdropAttribute = 'data-dialog-backdrop',
  style,
  initialFocus,
  ready = true,
  children,
  ...rest
}: ModalLayerProps) {
  const nodeId = useFloatingNodeId();
  const { context } = useFloating({
    nodeId,
    open: true,
    onOpenChange: (open) => {
      if (!open) onDismiss();
    },
  });
  // A press on the backdrop itself closes the modal; presses in a nested layer do not.
  const dismiss = useDismiss(context, { outsidePress: false });
  const { getFloatingProps } = useInteractions([dismiss]);
  const { setFloating } = context.refs;
  const box = context.elements.floating;
  useEffect(() => {
    if (ready && box && document.activeElement === box) {
      box.querySelector<HTMLElement>(FIELDS)?.focus();
    }
  }, [ready, box]);

  return (
    <FloatingNode id={nodeId}>
      <FloatingPortal>
        <div
          {...{ [backdropAttribute]: '' }}
          onClick={(event) => event.target === event.currentTarget && onDismiss()}
          style={{
            position: 'fixed',
            inset: 0,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            ...backdropStyle,
          }}
        >
          {/* No focus guards (WebKit would expose each to screen readers as an unnamed button):
              the page behind is inert and Tab wraps round inside the layer. */}
          <FloatingFocusManager
            context={context}
            modal
            guards={false}
            initialFocus={initialFocus ?? 0}
            restoreFocus
          >
            <div
              ref={setFloating}
              {...getFloatingProps({ ...rest, onKeyDown: wrapTab(rest.onKeyDown) })}
              role={role}
              aria-modal="true"
              style={style}
            >
              {children}
            </div>
          </FloatingFocusManager>
        </div>
      </FloatingPortal>
    </FloatingNode>
  );
}

/** Tab from the layer's last control goes to its first, Shift+Tab from the first to the last. */
function wrapTab(onKeyDown: KeyboardEventHandler<HTMLDivElement> | undefined) {
  return (event: KeyboardEvent<HTMLDivElement>) => {
    onKeyDown?.(event);
    if (event.defaultPrevented || event.key !== 'Tab') return;
    const controls = tabbable(event.currentTarget);
    const first = controls[0];
    const last = controls.at(-1);
    if (!first || !last) return;
    const target = event.shiftKey ? last : first;
    if (document.activeElement !== (event.shiftKey ? first : last)) return;
    event.preventDefault();
    target.focus();
  };
}
