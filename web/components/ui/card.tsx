import type { ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { Button, type ButtonProps } from './button';
import { GlassContainer } from './glass-container';
import { Text } from './text';

export interface CardAction extends Omit<ButtonProps, 'size' | 'rounded' | 'fullWidth'> {
  id: string;
}

export interface CardProps {
  icon?: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  actions?: readonly CardAction[] | undefined;
  orientation?: 'vertical' | 'horizontal' | undefined;
  liquid?: boolean | undefined;
  /** Pinned 16 px from the top and 10 px from the right. */
  extra?: ReactNode;
  onPress?: (() => void) | undefined;
}

/** A rounded panel with an icon, a title, a description and actions. */
export function Card({
  icon,
  title,
  description,
  actions = [],
  orientation = 'vertical',
  liquid = false,
  extra,
  onPress,
}: CardProps) {
  const { tokens } = useTheme();
  const horizontal = orientation === 'horizontal';

  const text = (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 4,
        minWidth: 0,
        flex: horizontal ? 1 : undefined,
      }}
    >
      <Text variant="title3" role="label" numberOfLines={1}>
        {title}
      </Text>
      {description ? (
        <Text variant="body" role="secondary" numberOfLines={horizontal ? 2 : 3}>
          {description}
        </Text>
      ) : null}
    </div>
  );

  const buttons =
    actions.length > 0 ? (
      // Pressing an action is not a press on the card.
      <div
        onClick={(event) => event.stopPropagation()}
        style={{
          display: 'flex',
          flexDirection: horizontal ? 'row' : 'column',
          gap: horizontal ? 8 : 10,
          flexShrink: 0,
        }}
      >
        {actions.map(({ id, ...action }) =>
          horizontal ? (
            <Button
              key={id}
              {...action}
              title={undefined}
              aria-label={
                action['aria-label'] ??
                (typeof action.title === 'string' ? action.title : undefined)
              }
              size="l"
              rounded
            />
          ) : (
            <Button key={id} {...action} size="l" rounded fullWidth />
          ),
        )}
      </div>
    ) : null;

  return (
    <GlassContainer
      liquid={liquid}
      boxShadow={false}
      radius={20}
      // Cards side by side in a grid row share its height, so their buttons line up at the bottom.
      style={{
        position: 'relative',
        boxShadow: tokens.elevation.level1,
        boxSizing: 'border-box',
        flex: 1,
        height: '100%',
      }}
      surfaceStyle={{
        padding: 20,
        background: liquid ? undefined : tokens.backgrounds.level2,
        display: 'flex',
        flexDirection: horizontal ? 'row' : 'column',
        alignItems: horizontal ? 'center' : 'stretch',
        gap: horizontal ? 16 : 12,
        cursor: onPress ? 'pointer' : undefined,
      }}
    >
      <div data-orientation={orientation} onClick={onPress} style={{ display: 'contents' }}>
        {icon ? <div style={{ flexShrink: 0 }}>{icon}</div> : null}
        {text}
        {horizontal ? buttons : null}
      </div>
      {!horizontal && buttons ? (
        <div style={{ marginTop: 'auto', paddingTop: 4 }}>{buttons}</div>
      ) : null}
      {extra ? <div style={{ position: 'absolute', top: 16, right: 10 }}>{extra}</div> : null}
    </GlassContainer>
  );
}
