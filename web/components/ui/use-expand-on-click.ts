import { useEffect, useRef, useState } from 'react';
import { motion } from '@/lib/theme';
import { useSpring } from './use-spring';

const BLUR_CLOSE_MS = 50;
const CLOSE_AT_LATEST_MS = 500;

/**
 * Open/closed state of a field that starts as a round button: `openness` springs between
 * 0 and 1; `closed` turns true when the closing spring ends, or at the latest after 500 ms.
 */
export function useExpandOnClick(enabled: boolean, focus: () => void) {
  const [expanded, setExpanded] = useState(!enabled);
  const [closed, setClosed] = useState(enabled);
  const blurTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const closeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const openness = useSpring(expanded ? 1 : 0, motion.standardSpring, {
    precision: 0.001,
    onRest: () => {
      if (!expanded) {
        clearTimeout(closeTimer.current);
        setClosed(true);
      }
    },
  });

  useEffect(
    () => () => {
      clearTimeout(blurTimer.current);
      clearTimeout(closeTimer.current);
    },
    [],
  );

  const collapse = () => {
    setExpanded(false);
    closeTimer.current = setTimeout(() => setClosed(true), CLOSE_AT_LATEST_MS);
  };

  return {
    openness,
    closed,
    expand: () => {
      clearTimeout(closeTimer.current);
      setClosed(false);
      setExpanded(true);
      focus();
    },
    onFocus: () => clearTimeout(blurTimer.current),
    onBlur: () => {
      if (enabled) {
        blurTimer.current = setTimeout(collapse, BLUR_CLOSE_MS);
      }
    },
  };
}
