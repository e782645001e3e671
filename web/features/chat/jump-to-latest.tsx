import { useTranslation } from 'react-i18next';
import { Icon } from '@/components/ui';
import { useTheme } from '@/lib/theme';

/** The round button over the end of the message list that brings the latest message into view. */
export function JumpToLatest({ onJump }: { onJump: () => void }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <button
      type="button"
      data-jump-to-latest=""
      aria-label={t('chat.jumpToLatest')}
      title={t('chat.jumpToLatest')}
      onClick={onJump}
      style={{
        position: 'absolute',
        bottom: 12,
        left: '50%',
        transform: 'translateX(-50%)',
        width: 36,
        height: 36,
        borderRadius: 18,
        border: 'none',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        cursor: 'pointer',
        background: tokens.backgrounds.level1,
        boxShadow: '0 4px 12px rgba(0,0,0,0.18)',
        zIndex: 5,
      }}
    >
      <Icon name="ArrowDown" size={18} />
    </button>
  );
}
