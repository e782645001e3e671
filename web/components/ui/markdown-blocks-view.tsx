import { memo, useEffect, useState } from 'react';
import Markdown, { type Components, type UrlTransform } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import {
  CUT_WINDOW_CHARS,
  EMPTY_CUT,
  JOINED_BLOCK_CHARS,
  blockSource,
  sealBlocks,
  type BlockCut,
  type MarkdownBlock,
} from './markdown-blocks';
import { MarkdownFrame, useMarkdownRules } from './markdown-view';

/** A text with footnotes up to this long is drawn whole once complete, so they number as one. */
export const MAX_WHOLE_FOOTNOTE_CHARS = 100_000;
/**
 * How much of a growing text one task reads for blocks to seal (and so at most draws anew): a
 * burst of text is drawn over several tasks, each short.
 */
export const LIVE_WINDOW_CHARS = 2_000;
/** A live tail longer than this (one block still growing) is drawn as plain text. */
export const MAX_LIVE_MARKDOWN_CHARS = 20_000;
/** Height kept for text not yet drawn, per line, so what follows doesn't jump. */
const PENDING_LINE_PX = 22;

const REMARK_PLUGINS = [remarkGfm];

interface Rules {
  components: Components;
  urlTransform: UrlTransform | undefined;
}

function MarkdownText({ text, rules }: { text: string; rules: Rules }) {
  return (
    <Markdown
      remarkPlugins={REMARK_PLUGINS}
      components={rules.components}
      {...(rules.urlTransform ? { urlTransform: rules.urlTransform } : {})}
    >
      {text}
    </Markdown>
  );
}

const PLAIN_STYLE = { whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' } as const;

/** A sealed block: drawn once, and again only when the text's definitions change. */
const SealedBlock = memo(function SealedBlock({
  block,
  definitions,
  rules,
}: {
  block: MarkdownBlock;
  definitions: string;
  rules: Rules;
}) {
  return (
    <div
      data-markdown-block=""
      // Blocks far from the view skip their layout and paint until they come near it.
      style={{ contentVisibility: 'auto', containIntrinsicSize: 'auto 120px' }}
    >
      {block.plain ? (
        <div style={PLAIN_STYLE}>{block.text}</div>
      ) : (
        <MarkdownText text={blockSource(block.text, definitions)} rules={rules} />
      )}
    </div>
  );
});

interface CutState {
  text: string;
  live: boolean;
  cut: BlockCut;
  /** The last step of a growing text sealed blocks short of its end: more may be ready to seal. */
  behind: boolean;
}

function advance(previous: CutState | undefined, text: string, live: boolean): CutState {
  const kept = previous && text.startsWith(previous.text.slice(0, previous.cut.end));
  const base = kept ? previous.cut : EMPTY_CUT;
  if (live) {
    const cut = sealBlocks(text, base, { final: false, window: LIVE_WINDOW_CHARS });
    // The step read one window of a longer rest: blocks past it may be closed already.
    const behind = cut.end > base.end && text.length - base.end > LIVE_WINDOW_CHARS;
    return { text, live, cut, behind };
  }
  return {
    text,
    live,
    cut: sealBlocks(text, base, {
      final: true,
      window: CUT_WINDOW_CHARS,
      joinUpTo: JOINED_BLOCK_CHARS,
    }),
    behind: false,
  };
}

/**
 * The blocks of `text`: while it grows (`live`) every block but the last is sealed as it closes,
 * at most a window of text per task, so a burst of text never holds the main thread for long;
 * once complete, it is cut a window at a time, one window per task. `behind` says sealed text is
 * still to come: the live tail is not the text's last block yet.
 */
function useBlockCut(text: string, live: boolean): { cut: BlockCut; behind: boolean } {
  const [state, setState] = useState<CutState>(() => advance(undefined, text, live));
  let current = state;
  if (state.text !== text || state.live !== live) {
    current = advance(state, text, live);
    setState(current);
  }
  const unfinished = live ? current.behind : current.cut.end < text.length;
  useEffect(() => {
    if (!unfinished) return undefined;
    const timer = setTimeout(() =>
      setState((now) => (now.text === text && now.live === live ? advance(now, text, live) : now)),
    );
    return () => clearTimeout(timer);
  }, [unfinished, text, live, current.cut.end]);
  return { cut: current.cut, behind: current.behind };
}

function linesIn(text: string): number {
  let lines = 1;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) lines += 1;
  return lines;
}

export interface MarkdownBlocksViewProps {
  children: string;
  /** The text is still growing: its last block is drawn anew on each change. */
  live: boolean;
  components?: Components | undefined;
  urlTransform?: UrlTransform | undefined;
}

/**
 * Markdown drawn a block at a time: each closed block once, the growing tail on every change; the
 * same document as drawing the whole text at once.
 */
export function MarkdownBlocksView({
  children: text,
  live,
  components,
  urlTransform,
}: MarkdownBlocksViewProps) {
  const merged = useMarkdownRules(components);
  const rules: Rules = { components: merged, urlTransform };
  const [stableRules, setStableRules] = useState(rules);
  if (stableRules.components !== merged || stableRules.urlTransform !== urlTransform) {
    setStableRules(rules);
  }
  const { cut, behind } = useBlockCut(text, live);
  const rest = text.slice(cut.end);
  const complete = !live && rest === '';

  if (complete && cut.footnotes && text.length <= MAX_WHOLE_FOOTNOTE_CHARS) {
    return (
      <MarkdownFrame>
        <MarkdownText text={text} rules={stableRules} />
      </MarkdownFrame>
    );
  }
  return (
    <MarkdownFrame busy={!complete && !live}>
      {cut.sealed.map((block) => (
        <SealedBlock
          key={block.start}
          block={block}
          definitions={cut.definitions}
          rules={stableRules}
        />
      ))}
      {rest === '' || behind ? null : live ? (
        <div data-markdown-tail="">
          {rest.length <= MAX_LIVE_MARKDOWN_CHARS ? (
            <MarkdownText text={blockSource(rest, cut.definitions)} rules={stableRules} />
          ) : (
            <div style={PLAIN_STYLE}>{rest}</div>
          )}
        </div>
      ) : (
        <div data-markdown-pending="" style={{ height: linesIn(rest) * PENDING_LINE_PX }} />
      )}
    </MarkdownFrame>
  );
}
