// A centred modal card (at most 450 × 500 px, 16 px corners) over the overlay colour. Pressing
// the backdrop or Escape closes it.
import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTheme } from '@/lib/theme';

export interface ModalCardProps {
  onClose: () => void;
  /** The accessible name of the dialog. */
  label?: string | undefined;
  children?: ReactNode;
  footer?: ReactNode;
  testId?: string | undefined;
}

export function ModalCard({ onClose, label, children, footer, testId }: ModalCardProps) {
  const { tokens } = useTheme();
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    const escape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close.current();
    };
    document.addEventListener('keydown', escape);
    return () => document.removeEventListener('keydown', escape);
  }, []);

  if (typeof document === 'undefined') return null;
  return createPortal(
    <div
      data-dialog-backdrop=""
      onClick={(event) => event.target === event.currentTarget && onClose()}
      style={{
        position: 'fixed',
        inset: 0,
        zIndex: 1000,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: tokens.overlay,
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={label}
        data-testid={testId}
        style={{
          boxSizing: 'border-box',
          width: 'min(450px, 92vw)',
          maxHeight: 'min(500px, 92vh)',
          display: 'flex',
          flexDirection: 'column',
          borderRadius: 16,
          background: tokens.backgrounds.level2,
          boxShadow: tokens.elevation.level4,
          overflow: 'hidden',
        }}
      >
        <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', padding: 20 }}>{children}</div>
        {footer ? (
          <div
            style={{
              display: 'flex',
              justifyContent: 'flex-end',
              gap: 8,
              padding: '12px 20px 20px',
            }}
          >
            {footer}
          </div>
        ) : null}
      </div>
    </div>,
    document.body,
  );
}
