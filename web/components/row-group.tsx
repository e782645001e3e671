// Grouped rows: a rounded container of rows with 1 px dividers between them, the layout of the
// settings lists, used by the MCP views and the agent creation dialog.
import type { ReactNode } from 'react';
import { Text } from '@/components/ui';
import { useTheme } from '@/lib/theme';

export function RowGroup({ children, label }: { children?: ReactNode; label?: string }) {
  const { tokens } = useTheme();
  return (
    <div
      role="list"
      aria-label={label}
      data-row-group=""
      style={{
        borderRadius: 12,
        padding: '0 10px',
        background: tokens.fillsOpaque.quaternary,
      }}
    >
      {children}
    </div>
  );
}

export interface GroupRowProps {
  leading?: ReactNode;
  label: ReactNode;
  /** Width of the label column; it grows with the row when not given. */
  labelWidth?: number | undefined;
  description?: ReactNode;
  trailing?: ReactNode;
  /** Shown under the row (a validation message, for one). */
  below?: ReactNode;
  first?: boolean;
  testId?: string | undefined;
}

export function GroupRow({
  leading,
  label,
  labelWidth,
  description,
  trailing,
  below,
  first = false,
  testId,
}: GroupRowProps) {
  const { tokens } = useTheme();
  return (
    <div
      role="listitem"
      data-row={testId}
      style={{
        padding: '10px 0',
        borderTop: first ? undefined : `1px solid ${tokens.separator.vibrant}`,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 16 }}>
        {leading}
        <div
          style={{
            display: 'flex',
            flexDirection: 'column',
            gap: 2,
            minWidth: 0,
            ...(labelWidth ? { width: labelWidth, flexShrink: 0 } : { flex: 1 }),
          }}
        >
          <Text variant="subheadline" role="label" as="div" numberOfLines={1}>
            {label}
          </Text>
          {description ? (
            <Text variant="caption2" role="secondary" as="div">
              {description}
            </Text>
          ) : null}
        </div>
        {trailing !== undefined ? (
          <div
            style={{
              marginLeft: 'auto',
              minWidth: 0,
              display: 'flex',
              justifyContent: 'flex-end',
              ...(labelWidth ? { flex: 1 } : {}),
            }}
          >
            {trailing}
          </div>
        ) : null}
      </div>
      {below}
    </div>
  );
}

/** The MCP logo in a small square badge without shadow. */
export function BadgeIcon({ children }: { children: ReactNode }) {
  const { tokens } = useTheme();
  return (
    <div
      style={{
        width: 32,
        height: 32,
        flexShrink: 0,
        borderRadius: 8,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: tokens.fillsOpaque.secondary,
        color: tokens.labels.primary,
      }}
    >
      {children}
    </div>
  );
}
