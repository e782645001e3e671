import { useEffect, useRef } from 'react';

/** The closest ancestor that scrolls vertically, or nothing when only the page does. */
function scrollingAncestor(element: Element): Element | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const overflow = getComputedStyle(parent).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') {
      return parent;
    }
  }
  return null;
}

export interface PagingSentinelProps {
  /** Called whenever the marker comes within `margin` px of the visible part of its list. */
  onVisible: () => void;
  margin?: number | undefined;
}

/** An invisible marker after a list's last row that asks for the next page as it comes into view. */
export function PagingSentinel({ onVisible, margin = 20 }: PagingSentinelProps) {
  const element = useRef<HTMLSpanElement>(null);
  const latest = useRef(onVisible);
  useEffect(() => {
    latest.current = onVisible;
  });
  useEffect(() => {
    const target = element.current;
    if (!target || typeof IntersectionObserver === 'undefined') {
      return;
    }
    // The margin counts from the list's own scrolling box; the page's would ignore it.
    const observer = new IntersectionObserver(
      (records) => records.some((record) => record.isIntersecting) && latest.current(),
      { root: scrollingAncestor(target), rootMargin: `${margin}px` },
    );
    observer.observe(target);
    return () => observer.disconnect();
  }, [margin]);
  return <span ref={element} data-paging-sentinel="" style={{ display: 'block', height: 1 }} />;
}
