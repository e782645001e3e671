import { useEffect, useRef, useState, type PointerEvent } from 'react';

const LONG_PRESS_MS = 500;

/** Hover, press and long-press tracking for pressable elements. */
export function usePressState(disabled: boolean, onLongPress?: () => void) {
  const [hovered, setHovered] = useState(false);
  const [pressed, setPressed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const longPressed = useRef(false);

  useEffect(() => () => clearTimeout(timer.current), []);

  const release = () => {
    clearTimeout(timer.current);
    setPressed(false);
  };

  const handlers = {
    onPointerEnter: () => setHovered(true),
    onPointerLeave: () => {
      setHovered(false);
      release();
    },
    onPointerDown: (event: PointerEvent) => {
      if (disabled || event.button > 0) {
        return;
      }
      longPressed.current = false;
      setPressed(true);
      if (onLongPress) {
        timer.current = setTimeout(() => {
          longPressed.current = true;
          onLongPress();
        }, LONG_PRESS_MS);
      }
    },
    // Releasing returns to the hovered state while the pointer is still over the element.
    onPointerUp: release,
    onPointerCancel: release,
  };

  /** Whether the click that ends this press was already used by a long press. */
  const consumeLongPress = () => {
    const used = longPressed.current;
    longPressed.current = false;
    return used;
  };

  return { hovered, pressed, handlers, consumeLongPress };
}
