import { Children, type ReactNode } from 'react';
import { Icon, Row, RowText, Text, type IconName } from '@/components/ui';
import { useTheme } from '@/lib/theme';

/** A rounded container of settings rows; rows after the first are divided by a thin line. */
export function SettingsGroup({
  children,
  hidden = false,
  id,
}: {
  children?: ReactNode;
  /** Kept in the tree but not displayed. */
  hidden?: boolean | undefined;
  id?: string | undefined;
}) {
  const { tokens } = useTheme();
  const rows = Children.toArray(children);
  return (
    <div
      data-settings-group={id ?? ''}
      hidden={hidden || undefined}
      style={{
        display: hidden ? 'none' : 'flex',
        flexDirection: 'column',
        borderRadius: 12,
        padding: '0 10px',
        background: tokens.fillsOpaque.quaternary,
      }}
    >
      {rows.map((row, index) => (
        <div
          key={
            typeof row === 'object' && row !== null && 'key' in row && row.key !== null
              ? row.key
              : index
          }
          style={index > 0 ? { borderTop: `1px solid ${tokens.separator.vibrant}` } : undefined}
        >
          {row}
        </div>
      ))}
    </div>
  );
}

export interface SettingsRowProps {
  id: string;
  label: ReactNode;
  description?: ReactNode;
  leading?: ReactNode;
  trailing?: ReactNode;
  /** Makes the whole row pressable. */
  onPress?: (() => void) | undefined;
}

/** A row of a settings group: leading content, label and description, trailing content at the end. */
export function SettingsRow({
  id,
  label,
  description,
  leading,
  trailing,
  onPress,
}: SettingsRowProps) {
  return (
    <Row variant="setting" data-settings-row={id} onPress={onPress}>
      {leading}
      <RowText>
        <Text variant="subheadline" role="label" numberOfLines={1}>
          {label}
        </Text>
        {description ? (
          <Text variant="caption2" role="secondary">
            {description}
          </Text>
        ) : null}
      </RowText>
      {trailing}
    </Row>
  );
}

/** A row of free content, centred. */
export function SettingsCenteredRow({ id, children }: { id: string; children?: ReactNode }) {
  return (
    <div
      data-settings-row={id}
      style={{ display: 'flex', justifyContent: 'center', padding: '10px 0' }}
    >
      {children}
    </div>
  );
}

/** The small square behind a settings row's icon. */
export function RowIcon({ name }: { name: IconName }) {
  const { tokens } = useTheme();
  return (
    <span
      data-row-icon={name}
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        flexShrink: 0,
        width: 20,
        height: 20,
        borderRadius: 6,
        background: tokens.fillsOpaque.secondary,
      }}
    >
      <Icon name={name} size={12} color={tokens.labels.primary} />
    </span>
  );
}
