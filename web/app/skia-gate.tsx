import { useEffect, useState, type ReactNode } from 'react';
import { LoadingView } from '@/components/loading-view';
import { startCanvasKitLoad } from '@/lib/skia/canvaskit';

export const SKIA_GATE_TIMEOUT_MS = 15_000;

// Once open, the gate stays open for the rest of the page's life.
let opened = false;

/** Shows the loading view until the drawing engine has loaded, failed, or 15 s have passed. */
export function SkiaGate({ children }: { children?: ReactNode }) {
  const [open, setOpen] = useState(opened);

  useEffect(() => {
    if (open) {
      return;
    }
    let active = true;
    const openGate = () => {
      opened = true;
      if (active) {
        setOpen(true);
      }
    };
    const timer = setTimeout(openGate, SKIA_GATE_TIMEOUT_MS);
    void startCanvasKitLoad().then(openGate);
    return () => {
      active = false;
      clearTimeout(timer);
    };
  }, [open]);

  return open ? children : <LoadingView />;
}
