import {
  useEffect,
  useRef,
  useState,
  type CSSProperties,
  type ReactNode,
  type Ref,
  type UIEvent,
} from 'react';
import { useTheme } from '@/lib/theme';
import { ensureKitStyles, SCROLL_AREA_CLASS } from './kit-styles';

export type ScrollBars = 'auto' | 'always';

export interface ScrollAreaProps {
  direction?: 'vertical' | 'horizontal' | undefined;
  /** "always": thin bars at all times; "auto": shown while hovered or scrolling. */
  bars?: ScrollBars | undefined;
  style?: CSSProperties | undefined;
  onScroll?: ((event: UIEvent<HTMLDivElement>) => void) | undefined;
  ref?: Ref<HTMLDivElement> | undefined;
  /** Makes the box a named region that takes focus, so its content can be scrolled by keys. */
  label?: string | undefined;
  children?: ReactNode;
}

const HIDE_AFTER_SCROLL_MS = 1200;

/** A scrolling box with thin themed scroll bars. */
export function ScrollArea({
  direction = 'vertical',
  bars = 'auto',
  style,
  onScroll,
  ref,
  label,
  children,
}: ScrollAreaProps) {
  const { mode } = useTheme();
  const [hovered, setHovered] = useState(false);
  const [scrolling, setScrolling] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useEffect(ensureKitStyles, []);
  useEffect(() => () => clearTimeout(timer.current), []);

  const visible = bars === 'always' || hovered || scrolling;
  const vertical = direction === 'vertical';

  return (
    <div
      ref={ref}
      className={SCROLL_AREA_CLASS}
      data-theme={mode}
      data-bars={bars}
      data-bars-visible={visible}
      {...(label === undefined ? {} : { role: 'region', 'aria-label': label, tabIndex: 0 })}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      onScroll={(event) => {
        setScrolling(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setScrolling(false), HIDE_AFTER_SCROLL_MS);
        onScroll?.(event);
      }}
      style={{
        overflowX: vertical ? 'hidden' : 'auto',
        overflowY: vertical ? 'auto' : 'hidden',
        minHeight: 0,
        minWidth: 0,
        ...style,
      }}
    >
      {children}
    </div>
  );
}
