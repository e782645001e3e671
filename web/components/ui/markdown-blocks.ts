// Cuts Markdown into blocks that draw alone exactly as they draw inside the whole text, so a
// growing reply is parsed and drawn a block at a time. A cut falls only on a blank line between
// two top-level blocks of the parse (never inside a fence, a list, a table or a quote), and only
// once the block after it has begun: text appended later cannot change a block closed that way.
// Link reference definitions reach across blocks; they are collected and given to every block.
import type { Nodes, Root, RootContent } from 'mdast';
import { fromMarkdown } from 'mdast-util-from-markdown';

/** A block longer than this, with no cut in it, is taken as it stands and drawn as plain text. */
export const MAX_BLOCK_CHARS = 50_000;
/** How much text one step of cutting reads at first; the window grows while it holds no cut. */
export const CUT_WINDOW_CHARS = 2_000;
/**
 * Blocks of a complete text are joined up to about this size: each block is parsed and drawn on
 * its own, and thousands of tiny ones cost far more than the same text in a few dozen.
 */
export const JOINED_BLOCK_CHARS = 1_000;

export interface MarkdownBlock {
  /** The block's offset in the whole text: its identity among the blocks of one text. */
  start: number;
  text: string;
  /** Too long to parse in one piece: drawn as plain text. */
  plain: boolean;
}

export interface BlockCut {
  /** Blocks that no later text can change. */
  sealed: MarkdownBlock[];
  /** Where the sealed blocks end; the text after it is the live tail. */
  end: number;
  /** Link reference definitions of the sealed blocks, in the order of the text, one per line. */
  definitions: string;
  /** Footnotes number themselves across the whole text: such a text is drawn whole. */
  footnotes: boolean;
}

export const EMPTY_CUT: BlockCut = { sealed: [], end: 0, definitions: '', footnotes: false };

/**
 * The block structure of `text`. GitHub's extensions add nothing that spans a blank line but
 * footnotes, which are told by their marker instead.
 */
function parse(text: string): Root {
  return fromMarkdown(text);
}

/** A footnote's definition marker, wherever it stands (in code too: then the text is drawn whole). */
const FOOTNOTE_DEFINITION = /\[\^[^\]\s]+\]:/;

const LINE_BREAK = /\r\n|\r|\n/g;

function lineStartOf(text: string, offset: number): number {
  let at = offset;
  while (at > 0 && text[at - 1] !== '\n' && text[at - 1] !== '\r') at -= 1;
  return at;
}

/** Whether a blank line lies between the end of one block and the line the next one starts on. */
function blankLineBetween(text: string, from: number, to: number): boolean {
  return (text.slice(from, to).match(LINE_BREAK)?.length ?? 0) >= 2;
}

function escapeDestination(url: string): string {
  return url.replace(/[\\<>&]/g, (c) => (c === '&' ? '&amp;' : `\\${c}`)).replace(/[\r\n]/g, ' ');
}

function escapeTitle(title: string): string {
  return title.replace(/[\\"&]/g, (c) => (c === '&' ? '&amp;' : `\\${c}`));
}

function collect(node: Nodes, found: { definitions: string[] }): void {
  if (node.type === 'definition' && !node.label?.startsWith('^')) {
    const title = node.title ? ` "${escapeTitle(node.title)}"` : '';
    found.definitions.push(
      `[${node.label ?? node.identifier}]: <${escapeDestination(node.url)}>${title}`,
    );
  }
  if ('children' in node) for (const child of node.children) collect(child, found);
}

function withFound(cut: BlockCut, blocks: MarkdownBlock[], nodes: RootContent[], end: number) {
  const found = { definitions: [] as string[] };
  for (const node of nodes) collect(node, found);
  const more = found.definitions.join('\n');
  return {
    sealed: [...cut.sealed, ...blocks],
    end,
    definitions: cut.definitions && more ? `${cut.definitions}\n${more}` : cut.definitions || more,
    footnotes: cut.footnotes || blocks.some((block) => FOOTNOTE_DEFINITION.test(block.text)),
  };
}

/**
 * Seals the blocks of `text` after `cut.end` that no later text can change, reading at most about
 * `window` characters; `final` says the text is complete, so its last block is sealed too.
 * Neighbours shorter together than `joinUpTo` stay one block.
 */
export function sealBlocks(
  text: string,
  cut: BlockCut,
  {
    final,
    window = Infinity,
    joinUpTo = 0,
  }: { final: boolean; window?: number; joinUpTo?: number },
): BlockCut {
  let size = Math.max(1, window);
  for (;;) {
    const from = cut.end;
    const whole = from + size >= text.length;
    if (from >= text.length) return cut;
    const source = whole ? text.slice(from) : text.slice(from, from + size);
    const nodes = parse(source).children;
    const blocks: MarkdownBlock[] = [];
    const sealedNodes: RootContent[] = [];
    let start = 0;
    let pending: RootContent[] = [];
    nodes.forEach((node, index) => {
      const next = nodes[index + 1];
      pending.push(node);
      if (!next?.position || !node.position) return;
      const nextLine = lineStartOf(source, next.position.start.offset ?? 0);
      if (!blankLineBetween(source, node.position.end.offset ?? 0, nextLine)) return;
      if (nextLine - start < joinUpTo) return;
      blocks.push({ start: from + start, text: source.slice(start, nextLine), plain: false });
      sealedNodes.push(...pending);
      pending = [];
      start = nextLine;
    });
    if (whole && final && start < source.length) {
      blocks.push({ start: from + start, text: source.slice(start), plain: false });
      sealedNodes.push(...pending);
      start = source.length;
    }
    if (blocks.length > 0) return withFound(cut, blocks, sealedNodes, from + start);
    if (whole) return cut;
    if (size >= MAX_BLOCK_CHARS) {
      // No cut in a block this long: take its lines as they stand, so no parse grows without bound.
      const lineEnd = source.lastIndexOf('\n') + 1 || source.length;
      const plain = { start: from, text: source.slice(0, lineEnd), plain: true };
      return { ...cut, sealed: [...cut.sealed, plain], end: from + lineEnd };
    }
    size = Math.min(MAX_BLOCK_CHARS, size * 2);
  }
}

/** The text a block is parsed from: the text's definitions first, so its references resolve. */
export function blockSource(block: string, definitions: string): string {
  return definitions ? `${definitions}\n\n${block}` : block;
}
