import type { UIMessage } from 'ai';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, Text } from '@/components/ui';
import { Tool } from '@/components/ui/tool';
import { easeOutCubic, useTween } from '@/components/ui/use-tween';
import { useReducedMotion, useTheme } from '@/lib/theme';
import {
  reasoningStateText,
  reasoningSteps,
  reasoningTextOf,
  reportedReasoningSeconds,
  type MessageParts,
} from './message-content';

export const REASONING_ANIMATION_MS = 280;
export const REASONING_MAX_HEIGHT = 4000;

export interface ReasoningBlockProps {
  message: UIMessage;
  /** The parts of the version shown. */
  parts: MessageParts;
  newest: boolean;
  /** The answer is being written right now: the label shimmers and the block follows it. */
  thinking: boolean;
}

/** Thinking time measured here when the agent reports none: from the first thinking text to the end. */
function useLocalTimer(
  messageId: string,
  thinking: boolean,
  hasReasoning: boolean,
): number | undefined {
  const [timer, setTimer] = useState<{ id: string; start?: number; seconds?: number }>({
    id: messageId,
  });
  const current = timer.id === messageId ? timer : { id: messageId };
  let next = current;
  if (thinking && hasReasoning && current.start === undefined && current.seconds === undefined) {
    // The moment the first thinking text is drawn is what the timer measures from.
    // eslint-disable-next-line react-hooks/purity
    next = { id: messageId, start: Date.now() };
  } else if (!thinking && current.start !== undefined && current.seconds === undefined) {
    // eslint-disable-next-line react-hooks/purity
    const elapsed = Date.now() - current.start;
    next = { ...current, seconds: Math.max(1, Math.round(elapsed / 1000)) };
  }
  if (next !== timer) setTimer(next);
  return next.seconds;
}

/** Open by the user's press; opened by itself when thinking shows up, closed when the answer ends. */
function useOpenState(thinking: boolean, hasContent: boolean): [boolean, () => void] {
  const [state, setState] = useState({ open: false, thinking, autoOpened: false });
  let next = state;
  if (thinking && hasContent && !state.autoOpened) {
    next = { open: true, thinking, autoOpened: true };
  } else if (state.thinking && !thinking) {
    next = { open: false, thinking, autoOpened: false };
  } else if (state.thinking !== thinking) {
    next = { ...state, thinking };
  }
  if (next !== state) setState(next);
  return [next.open, () => setState((value) => ({ ...value, open: !value.open }))];
}

function flatten(text: string): string {
  return text.replace(/\r?\n/g, ' ');
}

export function ReasoningBlock({ message, parts, newest, thinking }: ReasoningBlockProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const reduced = useReducedMotion();
  const steps = reasoningSteps(message);
  const stateText = reasoningStateText(message, parts);
  const hasContent = steps.length > 0 || stateText.trim() !== '';
  const hasReasoningParts = parts.some((part) => part.type === 'reasoning');
  const localSeconds = useLocalTimer(message.id, thinking, hasReasoningParts);

  const [open, toggle] = useOpenState(thinking, hasContent);
  const bodyId = useId();
  const progress = useTween(open ? 1 : 0, reduced ? 0 : REASONING_ANIMATION_MS, easeOutCubic);

  let label: string;
  if (thinking) {
    label = t('chat.reasoning.thinking');
  } else {
    const seconds = newest ? (reportedReasoningSeconds(message) ?? localSeconds) : undefined;
    label =
      seconds !== undefined
        ? t('chat.reasoning.thoughtSeconds', { seconds })
        : t('chat.reasoning.thoughtPast');
  }

  const body =
    steps.length > 0 ? (
      steps.map((step, index) =>
        step.kind === 'text' ? (
          <Text
            key={`text-${index}`}
            variant="footnote"
            role="secondary"
            as="p"
            style={{ margin: 0 }}
          >
            {flatten(step.text)}
          </Text>
        ) : (
          <Tool
            key={`tool-${step.id}-${index}`}
            id={step.id}
            name={step.name}
            updated={step.updated}
            content={step.content}
          />
        ),
      )
    ) : (
      <Text variant="footnote" role="secondary" as="p" style={{ margin: 0 }}>
        {flatten(reasoningTextOf(parts))}
      </Text>
    );

  return (
    <div
      data-reasoning=""
      data-open={open}
      style={{ display: 'flex', flexDirection: 'column', minWidth: 0 }}
    >
      <button
        type="button"
        aria-expanded={hasContent ? open : undefined}
        aria-controls={hasContent && progress > 0 ? bodyId : undefined}
        onClick={toggle}
        style={{
          display: 'inline-flex',
          alignItems: 'center',
          alignSelf: 'flex-start',
          gap: 6,
          padding: '4px 0',
          border: 'none',
          background: 'transparent',
          cursor: 'pointer',
          color: tokens.labels.secondary,
        }}
      >
        <Icon name="Sparkles" size={14} color={tokens.labels.secondary} />
        <Text
          variant="subheadline"
          role={thinking ? undefined : 'secondary'}
          data-reasoning-label=""
          data-shimmer={thinking ? '' : undefined}
          className={thinking ? 'orlune-thinking-shimmer' : undefined}
        >
          {label}
        </Text>
        {hasContent ? (
          <span
            data-chevron=""
            style={{ display: 'inline-flex', transform: `rotate(${180 * progress}deg)` }}
          >
            <Icon name="ChevronDown" size={13} color={tokens.labels.secondary} />
          </span>
        ) : null}
      </button>
      {hasContent && progress > 0 ? (
        <div
          id={bodyId}
          data-reasoning-body=""
          role="region"
          aria-label={t('chat.reasoningRegion')}
          style={{
            display: 'flex',
            flexDirection: 'column',
            gap: 8,
            maxHeight: REASONING_MAX_HEIGHT * progress,
            opacity: progress,
            overflow: 'hidden',
            pointerEvents: open ? 'auto' : 'none',
            paddingTop: 4,
          }}
        >
          {body}
        </div>
      ) : null}
    </div>
  );
}
