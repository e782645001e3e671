import type { ChatStatus, UIMessage } from 'ai';
import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, IconButton, Text } from '@/components/ui';
import { MarkdownBlocksView } from '@/components/ui/markdown-blocks-view';
import { openUrl } from '@/lib/bridge';
import { useTheme } from '@/lib/theme';
import { ANSWER_MARKDOWN_COMPONENTS, answerUrlTransform } from './agent-image';
import { AttachmentChips } from './attachment-chips';
import { MessageBoundary } from './message-boundary';
import {
  attachmentsOf,
  copyTextOf,
  drawsAsMarkdown,
  isBusy,
  isVisibleUserText,
  messageVersions,
  requestErrorOf,
  sourcesOf,
  textsOf,
  type MessageParts,
} from './message-content';
import { ReasoningBlock } from './reasoning-block';
import { StoppedNote } from './stopped-note';
import { useReportShownVersion } from '../shown-versions';
import { useCopiedNote } from './use-copied-note';

export { COPIED_NOTE_MS } from './use-copied-note';

export interface MessageItemProps {
  message: UIMessage;
  isLast: boolean;
  /** The chat's status for the last message and the one carrying the chat's error; else "ready". */
  status: ChatStatus;
  /** The chat's failed request when it is shown under this message. */
  chatError: string | undefined;
  onRetry: () => void;
}

export function ErrorBubble({ text }: { text: string }) {
  const { tokens } = useTheme();
  return (
    <div
      role="alert"
      data-error-bubble=""
      style={{
        display: 'flex',
        alignItems: 'flex-start',
        gap: 8,
        padding: '10px 14px',
        borderRadius: 16,
        background: tokens.fillsOpaque.tertiary,
        color: tokens.accents.red,
        alignSelf: 'flex-start',
        maxWidth: '100%',
      }}
    >
      <Icon name="TriangleAlert" size={16} color={tokens.accents.red} />
      <Text variant="callout" style={{ whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>
        {text}
      </Text>
    </div>
  );
}

function SourcesBubble({ parts }: { parts: MessageParts }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const sources = sourcesOf(parts);
  if (sources.length === 0) return null;
  return (
    <div
      data-sources=""
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 4,
        padding: '10px 14px',
        borderRadius: 16,
        background: tokens.fillsOpaque.tertiary,
        alignSelf: 'flex-start',
      }}
    >
      <Text variant="footnote" role="secondary">
        {`${t('chat.sources', 'Sources')} (${sources.length})`}
      </Text>
      {sources.map((source, index) => (
        <button
          key={`${source.url}-${index}`}
          type="button"
          onClick={() => {
            openUrl(source.url, { newWindowWhenRefused: true }).catch(() => {});
          }}
          style={{
            padding: 0,
            border: 'none',
            background: 'transparent',
            cursor: 'pointer',
            textAlign: 'left',
            color: tokens.accents.brand,
          }}
        >
          <Text variant="subheadline" numberOfLines={1}>
            {source.title !== '' ? source.title : source.url}
          </Text>
        </button>
      ))}
    </div>
  );
}

function ActionButton({
  label,
  icon,
  disabled,
  onPress,
}: {
  label: string;
  icon: 'ChevronLeft' | 'ChevronRight' | 'Copy' | 'RefreshCw';
  disabled?: boolean;
  onPress: () => void;
}) {
  const { tokens } = useTheme();
  return (
    <IconButton
      label={label}
      title={label}
      icon={icon}
      iconSize={15}
      iconColor={tokens.labels.secondary}
      disabled={disabled}
      onClick={onPress}
    />
  );
}

/**
 * The text cut after each blank line (a run of line breaks stays whole), so that the pieces joined
 * give the text back.
 */
export function blocksOfText(text: string): string[] {
  const blocks: string[] = [];
  let start = 0;
  let at = text.indexOf('\n\n');
  while (at !== -1) {
    let end = at + 2;
    while (text[end] === '\n') end += 1;
    if (end === text.length) break;
    blocks.push(text.slice(start, end));
    start = end;
    at = text.indexOf('\n\n', end);
  }
  blocks.push(text.slice(start));
  return blocks;
}

const PlainBlock = memo(function PlainBlock({ text }: { text: string }) {
  return <div data-plain-block="">{text}</div>;
});

/**
 * A text nested too deep for Markdown, as plain text in blocks cut after blank lines: a new piece
 * changes only the last block, so only that block is laid out again rather than the whole text.
 */
function PlainText({ text }: { text: string }) {
  return (
    <Text variant="callout" as="div" style={{ whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>
      {blocksOfText(text).map((block, index) => (
        <PlainBlock key={index} text={block} />
      ))}
    </Text>
  );
}

function MessageItemView({ message, isLast, status, chatError, onRetry }: MessageItemProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const isUser = message.role === 'user';
  const versions = messageVersions(message);
  const total = versions.length;
  // The shown version returns to the newest when the message or its number of versions changes.
  const [choice, setChoice] = useState<{ message: UIMessage; total: number; shown: number }>({
    message,
    total,
    shown: total,
  });
  const current =
    choice.message === message && choice.total === total
      ? choice
      : { message, total, shown: total };
  if (current !== choice) setChoice(current);
  const shown = current.shown;
  useReportShownVersion(message.id, shown);
  const parts = versions[shown - 1] ?? [];
  const newest = shown === total;
  const writing = isLast && isBusy(status);
  const error = chatError ?? (requestErrorOf(message) || undefined);
  const [copied, showCopied] = useCopiedNote();

  const copy = () => {
    const text = copyTextOf(parts);
    if (text === '') return;
    showCopied();
    navigator.clipboard?.writeText(text).catch(() => {});
  };

  const canRetry =
    !isUser &&
    (isLast || chatError !== undefined) &&
    newest &&
    (status === 'ready' || (status === 'error' && chatError !== undefined));

  const align = isUser ? 'flex-end' : 'flex-start';
  const texts = textsOf(parts);

  return (
    <div
      className="orlune-message"
      data-message={message.id}
      data-role={message.role}
      style={{ display: 'flex', flexDirection: 'column', alignItems: align, gap: 6, minWidth: 0 }}
    >
      {isUser ? (
        <>
          {attachmentsOf(message).length > 0 ? (
            <AttachmentChips attachments={attachmentsOf(message)} />
          ) : null}
          {texts.filter(isVisibleUserText).map((text, index) => (
            <div
              key={`text-${index}`}
              data-bubble="user"
              style={{
                padding: '10px 16px',
                borderRadius: 18,
                background: tokens.fillsOpaque.tertiary,
                color: tokens.labels.primary,
                maxWidth: '85%',
                whiteSpace: 'pre-wrap',
                overflowWrap: 'anywhere',
              }}
            >
              <Text variant="callout">{text}</Text>
            </div>
          ))}
        </>
      ) : (
        <div
          style={{ display: 'flex', flexDirection: 'column', gap: 6, width: '100%', minWidth: 0 }}
        >
          <SourcesBubble parts={parts} />
          <ReasoningBlock
            message={message}
            parts={parts}
            newest={newest}
            thinking={writing && newest}
          />
          {texts.map((text, index) => (
            <div key={`text-${index}`} data-bubble="assistant" style={{ minWidth: 0 }}>
              {drawsAsMarkdown(text) ? (
                <MarkdownBlocksView
                  live={writing}
                  components={ANSWER_MARKDOWN_COMPONENTS}
                  urlTransform={answerUrlTransform}
                >
                  {text}
                </MarkdownBlocksView>
              ) : (
                <PlainText text={text} />
              )}
            </div>
          ))}
        </div>
      )}
      {error !== undefined ? <ErrorBubble text={error} /> : null}
      {isUser ? null : <StoppedNote message={message} />}
      {writing ? null : (
        <div style={{ position: 'relative', display: 'flex', alignItems: 'center', gap: 2 }}>
          <div
            role="status"
            aria-live="polite"
            style={{
              position: 'absolute',
              bottom: '100%',
              [isUser ? 'right' : 'left']: 0,
              pointerEvents: 'none',
            }}
          >
            {copied ? (
              <Text variant="caption1" role="secondary">
                {t('chat.copied')}
              </Text>
            ) : null}
          </div>
          {!isUser && total > 1 ? (
            <>
              <ActionButton
                label={t('chat.regeneration.previousVersion')}
                icon="ChevronLeft"
                disabled={shown <= 1}
                onPress={() => setChoice({ ...current, shown: Math.max(1, shown - 1) })}
              />
              <Text
                variant="footnote"
                role="secondary"
                data-version-label=""
                style={{ whiteSpace: 'nowrap' }}
              >
                {t('chat.regeneration.versionLabel', { current: shown, total })}
              </Text>
              <ActionButton
                label={t('chat.regeneration.nextVersion')}
                icon="ChevronRight"
                disabled={newest}
                onPress={() => setChoice({ ...current, shown: Math.min(total, shown + 1) })}
              />
            </>
          ) : null}
          <ActionButton label={t('chat.copy')} icon="Copy" onPress={copy} />
          {canRetry ? (
            <ActionButton label={t('common.retry')} icon="RefreshCw" onPress={onRetry} />
          ) : null}
        </div>
      )}
    </div>
  );
}

/**
 * Drawn again only when its own inputs change, so a streaming reply redraws just the last message;
 * a message that fails to draw shows a short line instead and leaves the others alone.
 */
export const MessageItem = memo(function MessageItem(props: MessageItemProps) {
  return (
    <MessageBoundary message={props.message}>
      <MessageItemView {...props} />
    </MessageBoundary>
  );
});
