import { useMemo } from 'react';
import Markdown, { type Components, type UrlTransform } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { useTextStyle, useTheme } from '@/lib/theme';
import { useMarkdownComponents } from './markdown-components';

export interface MarkdownViewProps {
  children: string;
  /** Replaces any of the default rendering rules. */
  components?: Components | undefined;
  /** Replaces the rule that keeps only safe link and picture addresses. */
  urlTransform?: UrlTransform | undefined;
}

/** Markdown (with GitHub extensions) drawn in the kit's text styles. */
export function MarkdownView({ children, components, urlTransform }: MarkdownViewProps) {
  const { tokens } = useTheme();
  const callout = useTextStyle('callout');
  const defaults = useMarkdownComponents();
  const merged = useMemo(() => ({ ...defaults, ...components }), [defaults, components]);

  return (
    <div
      data-markdown=""
      style={{ ...callout, color: tokens.labels.primary, minWidth: 0, overflowWrap: 'break-word' }}
    >
      <Markdown
        remarkPlugins={[remarkGfm]}
        components={merged}
        {...(urlTransform ? { urlTransform } : {})}
      >
        {children}
      </Markdown>
    </div>
  );
}
