import hljs from 'highlight.js/lib/common';
import { useEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { FONT_FAMILY, useTheme } from '@/lib/theme';
import { scheduleHighlight } from './code-highlight';
import { CODE_THEME_ATTRIBUTE, ensureHighlightThemes } from './highlight-theme';
import { ScrollArea } from './scroll-area';

export const MONOSPACE_FONT = 'ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, monospace';

export interface CodeBlockProps {
  code: string;
  /** A highlight.js language name; unknown names are shown as plain text. */
  language?: string | undefined;
  title?: ReactNode;
  /** Shown on the right of the header. */
  actions?: ReactNode;
  maxHeight?: number | undefined;
}

function escapeHtml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/** Highlighted markup of `code`; highlight.js escapes the text it wraps. */
export function highlightCode(code: string, language: string): string {
  if (!hljs.getLanguage(language)) {
    return escapeHtml(code);
  }
  return hljs.highlight(code, { language, ignoreIllegals: true }).value;
}

/**
 * The markup of `code`: escaped plain text at once, highlighted once the highlighting queue
 * reaches the block (marked by `highlighted`).
 */
function useHighlightedCode(
  code: string,
  language: string,
  element: RefObject<HTMLElement | null>,
): { html: string; highlighted: boolean } {
  const [done, setDone] = useState<{ code: string; language: string; html: string }>();
  useEffect(() => {
    if (!element.current) return undefined;
    return scheduleHighlight(element.current, () =>
      setDone({ code, language, html: highlightCode(code, language) }),
    );
  }, [code, language, element]);
  return done?.code === code && done.language === language
    ? { html: done.html, highlighted: true }
    : { html: escapeHtml(code), highlighted: false };
}

/** Code in a bordered box, highlighted by language in the theme of the current mode. */
export function CodeBlock({
  code,
  language = 'json',
  title,
  actions,
  maxHeight = 300,
}: CodeBlockProps) {
  const { t } = useTranslation();
  const { mode, tokens } = useTheme();
  const border = `1px solid ${tokens.fillsVibrant.tertiary}`;
  const box = useRef<HTMLDivElement>(null);
  const { html, highlighted } = useHighlightedCode(code, language, box);

  useEffect(ensureHighlightThemes, []);

  return (
    <div
      ref={box}
      {...{ [CODE_THEME_ATTRIBUTE]: mode }}
      data-language={language}
      data-highlighted={highlighted ? '' : undefined}
      style={{
        border,
        borderRadius: 8,
        background: tokens.backgrounds.level1,
        overflow: 'hidden',
        minWidth: 0,
      }}
    >
      {title !== undefined || actions !== undefined ? (
        <div
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            padding: '8px 12px',
            borderBottom: border,
          }}
        >
          <span
            style={{
              flex: 1,
              minWidth: 0,
              fontFamily: FONT_FAMILY,
              fontSize: 13,
              fontWeight: 600,
              color: tokens.labels.primary,
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              whiteSpace: 'nowrap',
            }}
          >
            {title}
          </span>
          {actions}
        </div>
      ) : null}
      <ScrollArea
        style={{ maxHeight, padding: 12 }}
        label={typeof title === 'string' ? title : t('labels.code', { language })}
      >
        <pre style={{ margin: 0 }}>
          <code
            className={`hljs language-${language}`}
            dangerouslySetInnerHTML={{ __html: html }}
            style={{
              display: 'block',
              padding: 0,
              fontFamily: MONOSPACE_FONT,
              fontSize: 13,
              lineHeight: 1.5,
              whiteSpace: 'pre-wrap',
              wordBreak: 'normal',
              overflowWrap: 'break-word',
              color: tokens.labels.primary,
              background: 'transparent',
            }}
          />
        </pre>
      </ScrollArea>
    </div>
  );
}
