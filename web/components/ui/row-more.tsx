import type { MouseEvent } from 'react';
import { useTheme } from '@/lib/theme';
import { Icon } from './icon';
import './row-more.css';

export interface RowMoreProps {
  onToggle: () => void;
  /** Data attribute naming the control, for tests. */
  marker?: string | undefined;
}

/**
 * The "More" handle a row shows while pointed at. It is for the pointer only: the row is the one
 * stop of the keyboard and opens the same menu with Shift+F10 or the menu key, so the handle is
 * neither focusable nor announced, and the row holds no control inside it.
 */
export function RowMore({ onToggle, marker = 'data-row-more' }: RowMoreProps) {
  const { tokens } = useTheme();
  const press = (event: MouseEvent) => {
    event.stopPropagation();
    onToggle();
  };
  return (
    <span {...{ [marker]: '' }} aria-hidden="true" className="orlune-row-more" onClick={press}>
      <Icon name="Ellipsis" size={16} color={tokens.labels.secondary} />
    </span>
  );
}
