import { useMemo, type ReactNode } from 'react';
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

/** The kit's rendering rules with `components` replacing some of them; steady while they are. */
export function useMarkdownRules(components: Components | undefined): Components {
  const defaults = useMarkdownComponents();
  return useMemo(() => ({ ...defaults, ...components }), [defaults, components]);
}

/** The box Markdown is drawn in, in the kit's body type; `busy` while part of it is still to come. */
export function MarkdownFrame({ busy = false, children }: { busy?: boolean; children: ReactNode }) {
  const { tokens } = useTheme();
  const callout = useTextStyle('callout');
  return (
    <div
      data-markdown=""
      aria-busy={busy || undefined}
      style={{ ...callout, color: tokens.labels.primary, minWidth: 0, overflowWrap: 'break-word' }}
    >
      {children}
    </div>
  );
}

/** Markdown (with GitHub extensions) drawn in the kit's text styles, the whole text at once. */
export function MarkdownView({ children, components, urlTransform }: MarkdownViewProps) {
  const merged = useMarkdownRules(components);
  return (
    <MarkdownFrame>
      <Markdown
        remarkPlugins={[remarkGfm]}
        components={merged}
        {...(urlTransform ? { urlTransform } : {})}
      >
        {children}
      </Markdown>
    </MarkdownFrame>
  );
}
