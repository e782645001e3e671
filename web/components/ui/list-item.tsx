import { Children, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { Icon } from './icon';
import { ensureKitStyles } from './kit-styles';
import { Text } from './text';

export interface ListItemProps {
  /** Heading of the group; without one the rows are always shown. */
  label?: ReactNode;
  leading?: ReactNode;
  defaultOpen?: boolean | undefined;
  children?: ReactNode;
}

const ENTER_MS = 200;
const ENTER_STAGGER_MS = 50;
const LEAVE_MS = 100;

type Phase = 'open' | 'opening' | 'closing' | 'closed';

/** A collapsible group of rows under a heading with a turning chevron. */
export function ListItem({ label, leading, defaultOpen = false, children }: ListItemProps) {
  const { tokens } = useTheme();
  const [phase, setPhase] = useState<Phase>(defaultOpen ? 'open' : 'closed');
  const leaveTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const heading = label !== undefined && label !== null;
  const expanded = !heading || phase === 'open' || phase === 'opening';

  useEffect(ensureKitStyles, []);
  useEffect(() => () => clearTimeout(leaveTimer.current), []);

  const toggle = () => {
    clearTimeout(leaveTimer.current);
    if (expanded) {
      setPhase('closing');
      leaveTimer.current = setTimeout(() => setPhase('closed'), LEAVE_MS);
    } else {
      setPhase('opening');
    }
  };

  const rows = !heading || phase !== 'closed' ? Children.toArray(children) : [];

  return (
    <div data-group-state={heading ? phase : 'open'}>
      {heading ? (
        <button
          type="button"
          aria-expanded={expanded}
          onClick={toggle}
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
            name="ChevronRight"
            size={14}
            color={tokens.labels.secondary}
            style={{ transform: `rotate(${expanded ? 90 : 0}deg)`, transition: 'transform 200ms' }}
          />
        </button>
      ) : null}
      {rows.map((row, index) => (
        <div
          key={
            typeof row === 'object' && row !== null && 'key' in row && row.key !== null
              ? row.key
              : index
          }
          style={{
            animation:
              phase === 'opening'
                ? `orlune-row-in ${ENTER_MS}ms ${index * ENTER_STAGGER_MS}ms both`
                : phase === 'closing'
                  ? `orlune-row-out ${LEAVE_MS}ms both`
                  : undefined,
          }}
        >
          {row}
        </div>
      ))}
    </div>
  );
}
