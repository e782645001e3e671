// The line under an answer the user stopped, and, when the agent did not confirm the stop, why.
import type { UIMessage } from 'ai';
import { useTranslation } from 'react-i18next';
import { Text } from '@/components/ui';
import { stoppedAnswerOf } from '@/lib/sessions';
import { useTheme } from '@/lib/theme';

export function StoppedNote({ message }: { message: UIMessage }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const { stopped, notConfirmed } = stoppedAnswerOf(message);
  if (!stopped) return null;
  return (
    <div
      data-stopped-note={notConfirmed === '' ? 'confirmed' : 'not-confirmed'}
      style={{ display: 'flex', alignItems: 'flex-start', gap: 6, maxWidth: '100%' }}
    >
      <span
        aria-hidden
        style={{
          width: 8,
          height: 8,
          marginTop: 5,
          flexShrink: 0,
          borderRadius: 2,
          background: tokens.labels.secondary,
        }}
      />
      <Text variant="footnote" role="secondary" style={{ overflowWrap: 'anywhere' }}>
        {t('chat.stopped.note')}
        {notConfirmed === '' ? null : (
          <>
            {'. '}
            {t('chat.stopped.notConfirmed', { reason: notConfirmed })}
          </>
        )}
      </Text>
    </div>
  );
}
