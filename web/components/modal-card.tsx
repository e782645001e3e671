// A centred modal card (at most 450 × 500 px, 16 px corners) over the overlay colour. Pressing
// the backdrop or Escape closes it; the focus stays inside while it is open.
import type { ReactNode } from 'react';
import { ModalLayer } from '@/components/ui';
import { useTheme } from '@/lib/theme';

export interface ModalCardProps {
  onClose: () => void;
  /** The accessible name of the dialog. */
  label?: string | undefined;
  children?: ReactNode;
  footer?: ReactNode;
  testId?: string | undefined;
  /** False while the card shows a spinner; its first field takes the focus once it is true. */
  ready?: boolean | undefined;
}

export function ModalCard({ onClose, label, children, footer, testId, ready }: ModalCardProps) {
  const { tokens } = useTheme();
  return (
    <ModalLayer
      onDismiss={onClose}
      aria-label={label}
      data-testid={testId}
      ready={ready}
      backdropStyle={{ zIndex: 1000, background: tokens.overlay }}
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
    </ModalLayer>
  );
}
