import { useTranslation } from 'react-i18next';
import { useTheme } from '@/lib/theme';
import { Icon } from './icon';
import { Text } from './text';
import { Thumbnail } from './thumbnail';

export interface MessageAttachment {
  id: string;
  kind: 'image' | 'file';
  name: string;
  previewUrl?: string | undefined;
}

const TILE = 96;

export interface AttachmentTileProps {
  attachment: MessageAttachment;
  onRemove?: ((id: string) => void) | undefined;
}

/** A 96 × 96 picture or file card with a round remove button in its corner. */
export function AttachmentTile({ attachment, onRemove }: AttachmentTileProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <div data-attachment={attachment.kind} style={{ position: 'relative', flexShrink: 0 }}>
      {attachment.kind === 'image' && attachment.previewUrl ? (
        <Thumbnail src={attachment.previewUrl} alt={attachment.name} size={TILE} radius={10} />
      ) : (
        <div
          style={{
            width: TILE,
            height: TILE,
            borderRadius: 12,
            padding: 10,
            display: 'flex',
            flexDirection: 'column',
            justifyContent: 'space-between',
            background: tokens.fillsOpaque.tertiary,
          }}
        >
          <Icon name="Paperclip" size={13} color={tokens.labels.secondary} />
          <Text
            variant="footnote"
            role="label"
            numberOfLines={2}
            style={{ wordBreak: 'break-all' }}
          >
            {attachment.name}
          </Text>
        </div>
      )}
      {onRemove ? (
        <button
          type="button"
          aria-label={t('common.removeAttachment')}
          onClick={() => onRemove(attachment.id)}
          style={{
            position: 'absolute',
            top: 4,
            right: 4,
            width: 22,
            height: 22,
            borderRadius: 11,
            border: 'none',
            padding: 0,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            background: tokens.fillsOpaque.secondary,
            cursor: 'pointer',
          }}
        >
          <Icon name="X" size={12} color={tokens.labels.primary} />
        </button>
      ) : null}
    </div>
  );
}
