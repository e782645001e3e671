import { useEffect, useRef, useState } from 'react';

export const COPIED_NOTE_MS = 1800;

/** The "Copied" note: shown for a while after each press, restarted by another one. */
export function useCopiedNote(): [boolean, () => void] {
  const [shown, setShown] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const show = () => {
    clearTimeout(timer.current);
    setShown(true);
    timer.current = setTimeout(() => setShown(false), COPIED_NOTE_MS);
  };
  return [shown, show];
}
