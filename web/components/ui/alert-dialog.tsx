import { useState, type ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { Button } from './button';
import type { ButtonVariant } from './button-colors';
import { GlassSurface } from './glass-surface';
import { ModalLayer } from './modal-layer';
import { Text } from './text';

export interface AlertDialogAction {
  id: string;
  label: string;
  /** "primary" and "destructive" colour the button; anything else is neutral. */
  role?: 'primary' | 'destructive' | 'cancel' | 'default' | undefined;
  /**
   * Runs before the dialog is dismissed; a returned promise is awaited. When it throws or
   * rejects, the dialog is dismissed and the error is written to the console.
   */
  onPress?: (() => void | Promise<void>) | undefined;
  /** Keep the dialog open after the action ran. */
  stayOpen?: boolean | undefined;
  loading?: boolean | undefined;
  disabled?: boolean | undefined;
}

export interface AlertDialogProps {
  open: boolean;
  title: ReactNode;
  message?: ReactNode;
  actions: readonly AlertDialogAction[];
  layout?: 'horizontal' | 'vertical' | undefined;
  onDismiss: () => void;
}

const VARIANT: Record<string, ButtonVariant> = { primary: 'primary', destructive: 'destructive' };

/** A modal question with a title, a message and actions. */
export function AlertDialog({
  open,
  title,
  message,
  actions,
  layout = 'horizontal',
  onDismiss,
}: AlertDialogProps) {
  const { tokens } = useTheme();
  const [running, setRunning] = useState<string>();
  const stacked = layout === 'vertical' || actions.length > 2;

  if (!open || typeof document === 'undefined') {
    return null;
  }

  // An action that fails closes the dialog, whether or not it asked to stay open, and its error
  // goes to the console; it never escapes as an unhandled rejection.
  const press = async (action: AlertDialogAction) => {
    setRunning(action.id);
    let failed = false;
    try {
      await action.onPress?.();
    } catch (error: unknown) {
      failed = true;
      console.error(`[AlertDialog] action "${action.id}" failed:`, error);
    } finally {
      setRunning(undefined);
    }
    if (failed || !action.stayOpen) {
      onDismiss();
    }
  };

  return (
    <ModalLayer
      role="alertdialog"
      onDismiss={onDismiss}
      backdropStyle={{ zIndex: 1100, background: tokens.overlay }}
      data-layout={stacked ? 'vertical' : 'horizontal'}
      style={{
        width: 'min(260px, 90vw)',
        borderRadius: 24,
        background: tokens.backgrounds.level3,
        boxShadow: tokens.elevation.level4,
      }}
    >
      <GlassSurface
        material="ultraThin"
        radius={24}
        contentStyle={{ padding: 24, display: 'flex', flexDirection: 'column', gap: 16 }}
      >
        <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
          <Text variant="footnote" role="label" bold as="h2">
            {title}
          </Text>
          {message ? (
            <Text
              variant="caption2"
              role="secondary"
              as="div"
              style={{ maxHeight: 200, overflowY: 'auto' }}
            >
              {message}
            </Text>
          ) : null}
        </div>
        <div
          style={{
            display: 'flex',
            flexDirection: stacked ? 'column' : 'row',
            justifyContent: 'flex-end',
            gap: 8,
          }}
        >
          {actions.map((action) => (
            <div
              key={action.id}
              data-dialog-action={action.id}
              style={{ flex: stacked ? undefined : '1 1 0', minWidth: 0 }}
            >
              <Button
                title={action.label}
                variant={VARIANT[action.role ?? ''] ?? 'neutral'}
                size="l"
                rounded
                fullWidth
                loading={action.loading || running === action.id}
                disabled={action.disabled}
                onPress={() => void press(action)}
              />
            </div>
          ))}
        </div>
      </GlassSurface>
    </ModalLayer>
  );
}
