import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { jsonText } from '@/lib/json';
import { useTheme, type Tokens } from '@/lib/theme';
import { CodeBlock } from './code-block';
import { FilledGlyph, type FilledGlyphName } from './filled-glyph';
import { Icon } from './icon';
import { Text } from './text';
import { easeOutCubic, useTween } from './use-tween';

export const MAX_TOOL_HEIGHT = 180;
const EXPAND_MS = 220;
/** Share of the expansion after which the body is fully opaque. */
const OPAQUE_AT = 0.12;

// A tool call's JSON comes from the agent: it is shown only this deep and this long.
export const MAX_SHOWN_JSON_DEPTH = 16;
export const MAX_SHOWN_JSON_CHARS = 20_000;
const MAX_SHOWN_JSON_VALUES = 5_000;

/** A tool call as the agent sent it: any fields, and a `response` of any shape or none. */
export interface ToolContent {
  response?: unknown;
  [key: string]: unknown;
}

export type ToolStatus = 'error' | 'completed' | 'running';

export interface ToolProps {
  id: string;
  name: string;
  /** The call was marked updated, which counts as done. */
  updated?: boolean | undefined;
  content: ToolContent;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function toolStatus(content: ToolContent, updated: boolean): ToolStatus {
  const { response } = content;
  if (isRecord(response) && response.isError === true) {
    return 'error';
  }
  return response !== undefined || updated ? 'completed' : 'running';
}

/** A failed call's text: the `text` of its response's content items of type "text", in order. */
export function toolErrorText(content: ToolContent): string {
  const { response } = content;
  if (!isRecord(response) || !Array.isArray(response.content)) return '';
  const text = response.content
    .map((item: unknown) =>
      isRecord(item) && item.type === 'text' && typeof item.text === 'string' ? item.text : '',
    )
    .join('');
  return text.length > MAX_SHOWN_JSON_CHARS ? `${text.slice(0, MAX_SHOWN_JSON_CHARS)}…` : text;
}

/** The response (or, without one, the whole call) as indented JSON, within the bounds shown. */
export function toolJson(content: ToolContent): string {
  return jsonText(content.response ?? content, {
    indent: 2,
    maxDepth: MAX_SHOWN_JSON_DEPTH,
    maxNodes: MAX_SHOWN_JSON_VALUES,
    maxChars: MAX_SHOWN_JSON_CHARS,
  });
}

const MARKS: Record<ToolStatus, { glyph: FilledGlyphName; color: (tokens: Tokens) => string }> = {
  error: { glyph: 'failed', color: (t) => t.accents.red },
  completed: { glyph: 'done', color: (t) => t.accents.green },
  running: { glyph: 'running', color: (t) => t.grays.gray },
};

/** One tool call: a header with its status, expanding to the call's JSON. */
export function Tool({ id, name, updated = false, content }: ToolProps) {
  const { tokens } = useTheme();
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  const progress = useTween(expanded ? 1 : 0, EXPAND_MS, easeOutCubic);
  const status = toolStatus(content, updated);
  const mark = MARKS[status];
  const shown = progress > 0;
  // Written only while the body is drawn: a closed card costs nothing however big its call.
  const json = useMemo(() => (shown ? toolJson(content) : ''), [shown, content]);
  const errorText = status === 'error' && shown ? toolErrorText(content) : '';

  return (
    <div
      data-tool={id}
      data-status={status}
      style={{
        borderRadius: 12,
        border: `1px solid ${tokens.fillsVibrant.secondary}`,
        background: tokens.backgrounds.level1,
        padding: 12,
        minWidth: 0,
      }}
    >
      <button
        type="button"
        aria-expanded={expanded}
        onClick={() => setExpanded((open) => !open)}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          width: '100%',
          padding: 0,
          border: 'none',
          background: 'transparent',
          cursor: 'pointer',
          textAlign: 'left',
        }}
      >
        <FilledGlyph name="wrench" size={20} color={tokens.grays.gray} />
        <Text variant="subheadline" role="label" numberOfLines={1} style={{ flex: 1, minWidth: 0 }}>
          {name}
        </Text>
        <span
          data-badge={status}
          style={{
            display: 'inline-flex',
            alignItems: 'center',
            gap: 4,
            padding: '2px 8px 2px 4px',
            borderRadius: 24,
            background: tokens.fillsOpaque.tertiary,
          }}
        >
          <FilledGlyph name={mark.glyph} size={14} color={mark.color(tokens)} />
          <Text variant="caption1" role="secondary">
            {t(`tool.status.${status}`)}
          </Text>
        </span>
        <Icon
          name="ChevronDown"
          size={13}
          color={tokens.labels.secondary}
          style={{ transform: `rotate(${180 * progress}deg)` }}
        />
      </button>
      {shown ? (
        <div
          data-tool-body=""
          role="region"
          aria-label={t('tool.output', { name })}
          tabIndex={0}
          style={{
            maxHeight: MAX_TOOL_HEIGHT * progress,
            opacity: Math.min(1, progress / OPAQUE_AT),
            overflowY: progress === 1 ? 'auto' : 'hidden',
            marginTop: 12 * progress,
          }}
        >
          <CodeBlock code={json} language="json" />
          {status === 'error' ? (
            <div
              data-tool-error=""
              style={{ display: 'flex', alignItems: 'flex-start', gap: 6, marginTop: 8 }}
            >
              <FilledGlyph name="failed" size={14} color={tokens.accents.red} />
              <Text variant="footnote" role="secondary">
                {errorText}
              </Text>
            </div>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
