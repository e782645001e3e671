import type { ChatStatus, UIMessage } from 'ai';
import { useCallback, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Avatar, Text } from '@/components/ui';
import { useTheme } from '@/lib/theme';
import { AgentImagesProvider } from './agent-image';
import { ApprovalChoices } from './approval-choices';
import { approvalChoices } from './approval-options';
import { ensureListStyles } from './list-styles';
import { errorAnchorIndex, placeholderCount } from './message-content';
import { ErrorBubble, MessageItem } from './message-item';

export interface MessageListAgent {
  name: string;
  avatarUrl?: string | undefined;
  /** Pictures in its answers load by themselves from this URL's origin. */
  publicUrl?: string | undefined;
}

export interface MessageListProps {
  messages: readonly UIMessage[];
  status: ChatStatus;
  error: Error | undefined;
  agent: MessageListAgent | undefined;
  regenerate: () => void;
  historyLoadingInitial: boolean;
  historySkeletonCount: number;
  chatId: string | undefined;
  /** Given where an answer can be sent: the choices of a final approval request answer with it. */
  onChoose?: ((choice: string) => void) | undefined;
}

function Placeholders({ count }: { count: number }) {
  const { tokens } = useTheme();
  return (
    <div
      data-placeholders=""
      aria-hidden
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
        width: '100%',
        maxWidth: '85%',
        alignSelf: 'center',
      }}
    >
      {Array.from({ length: count }, (_, index) => {
        const right = index % 2 === 0;
        return (
          <div
            key={index}
            data-placeholder={right ? 'right' : 'left'}
            style={{
              alignSelf: right ? 'flex-end' : 'flex-start',
              width: right ? '72%' : '92%',
              height: right ? 40 : 150,
              borderRadius: 16,
              background: tokens.fillsOpaque.tertiary,
            }}
          />
        );
      })}
    </div>
  );
}

function Greeting({ agent }: { agent: MessageListAgent }) {
  const { t } = useTranslation();
  return (
    <div
      data-greeting=""
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 12,
        textAlign: 'center',
        margin: 'auto',
      }}
    >
      <Avatar size="xl" shape="round" shadow src={agent.avatarUrl} alt={agent.name} />
      <Text variant="largeTitle" as="h2" bold>
        {t('chat.empty.greeting', { name: agent.name })}
      </Text>
      <Text variant="body" role="secondary">
        {t('chat.empty.invite')}
      </Text>
    </div>
  );
}

/** The messages of one chat, with placeholders while its history loads and a greeting when it is new. */
export function MessageList({
  messages,
  status,
  error,
  agent,
  regenerate,
  historyLoadingInitial,
  historySkeletonCount,
  chatId,
  onChoose,
}: MessageListProps) {
  useEffect(ensureListStyles, []);
  // A steady callback keeps the memoised messages from redrawing when the caller's one changes.
  const retry = useRef(regenerate);
  useEffect(() => {
    retry.current = regenerate;
  }, [regenerate]);
  const onRetry = useCallback(() => retry.current(), []);

  const placeholders =
    historyLoadingInitial && messages.length === 0 ? placeholderCount(historySkeletonCount) : 0;
  const failed = status === 'error' && error !== undefined;
  const errorText = failed ? error.message : undefined;
  const anchor = failed ? errorAnchorIndex(messages) : -1;
  // Offered only under the last answer, once it has ended.
  const choices = onChoose && status === 'ready' ? approvalChoices(messages.at(-1)) : undefined;
  const greeting =
    !chatId && messages.length === 0 && placeholders === 0 && !failed && agent !== undefined;

  return (
    <AgentImagesProvider agentUrl={agent?.publicUrl}>
      <div
        data-message-list=""
        style={{ display: 'flex', flexDirection: 'column', gap: 16, minWidth: 0 }}
      >
        {placeholders > 0 ? <Placeholders count={placeholders} /> : null}
        {greeting ? <Greeting agent={agent} /> : null}
        {messages.map((message, index) => {
          const isLast = index === messages.length - 1;
          const carriesError = index === anchor;
          return (
            <MessageItem
              key={message.id}
              message={message}
              isLast={isLast}
              status={isLast || carriesError ? status : 'ready'}
              chatError={carriesError ? errorText : undefined}
              onRetry={onRetry}
            />
          );
        })}
        {choices && onChoose ? <ApprovalChoices choices={choices} onChoose={onChoose} /> : null}
        {failed && messages.length === 0 ? <ErrorBubble text={error.message} /> : null}
      </div>
    </AgentImagesProvider>
  );
}
