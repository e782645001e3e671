import type { UIMessage } from 'ai';
import type { ReactNode } from 'react';
import { ErrorBoundary } from 'react-error-boundary';
import { useTranslation } from 'react-i18next';
import { Icon, Text } from '@/components/ui';
import { useTheme } from '@/lib/theme';

/** The line that stands for a message that could not be drawn. */
function UnavailableMessage({ message }: { message: UIMessage }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const isUser = message.role === 'user';
  return (
    <div
      className="orlune-message"
      data-message={message.id}
      data-role={message.role}
      data-message-unavailable=""
      style={{
        display: 'flex',
        alignItems: 'center',
        alignSelf: isUser ? 'flex-end' : 'flex-start',
        gap: 6,
        color: tokens.labels.secondary,
      }}
    >
      <Icon name="TriangleAlert" size={14} color={tokens.labels.secondary} />
      <Text variant="footnote" role="secondary">
        {t('chat.messageUnavailable')}
      </Text>
    </div>
  );
}

function report(error: unknown) {
  console.error('[MessageList] a message could not be drawn:', error);
}

/**
 * Keeps a message that fails to draw (whatever its agent put in it) to itself: it shows a short
 * line instead and the rest of the chat goes on. A new version of the message is tried again.
 */
export function MessageBoundary({
  message,
  children,
}: {
  message: UIMessage;
  children: ReactNode;
}) {
  return (
    <ErrorBoundary
      resetKeys={[message]}
      onError={report}
      fallback={<UnavailableMessage message={message} />}
    >
      {children}
    </ErrorBoundary>
  );
}
