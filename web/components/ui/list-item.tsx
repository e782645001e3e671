import { useEffect, useState, type ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { Icon } from './icon';
import { ensureKitStyles } from './kit-styles';
import { useRowPresence } from './row-presence';
import { Text } from './text';

export interface ListItemProps {
  /** Heading of the group; without one the rows are always shown. */
  label?: ReactNode;
  leading?: ReactNode;
  defaultOpen?: boolean | undefined;
  children?: ReactNode;
}

/** A collapsible group of rows under a heading whose chevron turns half a turn as it folds. */
export function ListItem({ label, leading, defaultOpen = false, children }: ListItemProps) {
  const { tokens } = useTheme();
  const [open, setOpen] = useState(defaultOpen);
  const heading = label !== undefined && label !== null;
  const expanded = !heading || open;
  const rows = useRowPresence(expanded ? children : null);

  useEffect(ensureKitStyles, []);

  return (
    <div data-group-state={expanded ? 'open' : 'closed'}>
      {heading ? (
        <button
          type="button"
          aria-expanded={expanded}
          onClick={() => setOpen((before) => !before)}
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 6,
            width: '100%',
            padding: '16px 8px 8px',
            border: 'none',
            background: 'transparent',
            cursor: 'pointer',
            textAlign: 'left',
          }}
        >
          {leading}
          <Text variant="footnote" role="secondary" numberOfLines={1} style={{ minWidth: 0 }}>
            {label}
          </Text>
          <Icon
            name="ChevronDown"
            size={14}
            color={tokens.labels.secondary}
            style={{ transform: `rotate(${expanded ? 180 : 0}deg)`, transition: 'transform 200ms' }}
          />
        </button>
      ) : null}
      {rows.map((row) => (
        <div
          key={row.key}
          data-row-leaving={row.leaving ? '' : undefined}
          aria-hidden={row.leaving || undefined}
          inert={row.leaving || undefined}
          style={{ animation: row.animation || undefined }}
        >
          {row.node}
        </div>
      ))}
    </div>
  );
}
