import type { ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { Icon, type IconName } from './icon';
import { Text } from './text';
import { Thumbnail } from './thumbnail';

export interface MessageBubbleLink {
  id: string;
  label: string;
  icon?: IconName | undefined;
  onPress?: (() => void) | undefined;
}

export interface MessageBubbleThumbnail {
  id: string;
  src: string;
  alt?: string | undefined;
  onRemove?: (() => void) | undefined;
}

export interface MessageBubbleProps {
  role: 'user' | 'assistant';
  header?: ReactNode;
  children?: ReactNode;
  image?: { src: string; alt?: string | undefined } | undefined;
  links?: readonly MessageBubbleLink[] | undefined;
  thumbnails?: readonly MessageBubbleThumbnail[] | undefined;
  thumbnailSize?: number | undefined;
  /** Accessibility label of a thumbnail's remove button. */
  removeLabel?: string | undefined;
}

/** One chat message: header, body, picture, links and thumbnails, in that order. */
export function MessageBubble({
  role,
  header,
  children,
  image,
  links = [],
  thumbnails = [],
  thumbnailSize = 64,
  removeLabel,
}: MessageBubbleProps) {
  const { tokens } = useTheme();
  return (
    <div
      data-role={role}
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 8,
        padding: '4px 8px',
        borderRadius: 18,
        background: role === 'user' ? tokens.fillsOpaque.tertiary : tokens.transparent,
        color: tokens.labels.primary,
        minWidth: 0,
      }}
    >
      {header ? (
        <Text variant="footnote" as="div">
          {header}
        </Text>
      ) : null}
      {children}
      {image ? (
        <img
          src={image.src}
          alt={image.alt ?? ''}
          style={{ maxWidth: '100%', borderRadius: 8, display: 'block' }}
        />
      ) : null}
      {links.map((link) => (
        <button
          key={link.id}
          type="button"
          onClick={link.onPress}
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 6,
            padding: 0,
            border: 'none',
            background: 'transparent',
            cursor: 'pointer',
            color: tokens.accents.brand,
            textAlign: 'left',
          }}
        >
          {link.icon ? <Icon name={link.icon} size={14} color="currentColor" /> : null}
          <Text variant="subheadline" numberOfLines={1}>
            {link.label}
          </Text>
        </button>
      ))}
      {thumbnails.length > 0 ? (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
          {thumbnails.map((thumbnail) => (
            <div key={thumbnail.id} style={{ position: 'relative' }}>
              <Thumbnail src={thumbnail.src} alt={thumbnail.alt} size={thumbnailSize} />
              {thumbnail.onRemove ? (
                <button
                  type="button"
                  aria-label={removeLabel}
                  onClick={thumbnail.onRemove}
                  style={{
                    position: 'absolute',
                    top: 4,
                    right: 4,
                    width: 24,
                    height: 24,
                    borderRadius: 12,
                    border: 'none',
                    padding: 0,
                    background: tokens.overlay,
                    color: tokens.labels.white,
                    fontSize: 12,
                    lineHeight: '24px',
                    cursor: 'pointer',
                  }}
                >
                  ✕
                </button>
              ) : null}
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}
