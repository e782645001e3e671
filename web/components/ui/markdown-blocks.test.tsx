// @vitest-environment jsdom
import { cleanup, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { EMPTY_CUT, MAX_BLOCK_CHARS, sealBlocks, type BlockCut } from './markdown-blocks';
import { LIVE_WINDOW_CHARS, MarkdownBlocksView } from './markdown-blocks-view';
import { MarkdownView } from './markdown-view';
import { renderThemed } from './test-utils';

afterEach(cleanup);

const FENCE = '```';

function liveCut(text: string, cut: BlockCut = EMPTY_CUT): BlockCut {
  return sealBlocks(text, cut, { final: false, window: MAX_BLOCK_CHARS });
}

describe('cutting a growing text', () => {
  it.each<[string, string, string[]]>([
    ['paragraphs', 'a\n\nb\n\nc', ['a\n\n', 'b\n\n']],
    [
      'a fence holding blank lines',
      `${FENCE}js\nx\n\n\ny\n${FENCE}\n\nz`,
      [`${FENCE}js\nx\n\n\ny\n${FENCE}\n\n`],
    ],
    ['an unterminated fence', `p\n\n${FENCE}\ncode\n\nmore\n\n`, ['p\n\n']],
    ['a loose list', '- a\n\n- b\n\n  more of b\n\nafter', ['- a\n\n- b\n\n  more of b\n\n']],
    ['a table', '| a | b |\n|---|---|\n| 1 | 2 |\n\ntext', ['| a | b |\n|---|---|\n| 1 | 2 |\n\n']],
    ['a quote holding a blank line', '> a\n>\n> b\n\nc', ['> a\n>\n> b\n\n']],
    ['a heading and a paragraph with no blank line between', '# H\npara\n\nx', ['# H\npara\n\n']],
    ['CRLF line breaks', 'a\r\n\r\nb\r\n \r\nc', ['a\r\n\r\n', 'b\r\n \r\n']],
    ['a last block followed by blank lines only', '# H\n\n\n', []],
  ])('%s: every block but the growing one is sealed', (_, text, sealed) => {
    const cut = liveCut(text);
    expect(cut.sealed.map((block) => block.text)).toEqual(sealed);
    expect(cut.sealed.map((block) => block.text).join('') + text.slice(cut.end)).toBe(text);
  });

  it('seals the last block once the text is complete', () => {
    const cut = sealBlocks('a\n\nb', EMPTY_CUT, { final: true });
    expect(cut.sealed.map((block) => block.text)).toEqual(['a\n\n', 'b']);
    expect(cut.end).toBe(4);
  });

  it('takes a block too long to parse in one piece as plain text, a bounded piece at a time', () => {
    const text = 'line of a block without end\n'.repeat(4000);
    const cut = liveCut(text);
    expect(cut.sealed[0]?.plain).toBe(true);
    expect(cut.sealed[0]?.text.length).toBeLessThanOrEqual(MAX_BLOCK_CHARS);
  });

  it('collects the link definitions of sealed blocks, wherever they stand', () => {
    const cut = sealBlocks(
      '[a] and [b]\n\n> [b]: https://b.example "B"\n\n[a]: <https://a.example/x y>',
      EMPTY_CUT,
      {
        final: true,
      },
    );
    expect(cut.definitions).toBe('[b]: <https://b.example> "B"\n[a]: <https://a.example/x y>');
    expect(cut.footnotes).toBe(false);
  });
});

// Replies of many shapes: drawn a block at a time, while growing and then whole, each must draw
// the same document as the whole text drawn at once.
const CORPUS: string[] = [
  '# Title\n\nSome *prose* with `code` and **bold**.\n\n## Next\n\nMore text\nover lines.',
  `Intro\n\n${FENCE}python\ndef f():\n\n    return 1\n${FENCE}\n\nAfter the code.\n\n~~~\ntilde\n~~~`,
  '- one\n- two\n\n  still two\n\n- three\n\n1. first\n2. second\n\nDone.',
  '| a | b |\n|---|:-:|\n| 1 | 2 |\n| 3 | 4 |\n\nAfter the table.\n\nText\n| not | table |',
  '> quoted\n>\n> - in a list\n\n> another quote\n\nplain',
  'See [the docs][docs] and [other].\n\n[docs]: https://docs.example "Docs"\n\n> [other]: https://other.example\n\nAgain [docs].',
  '[a]: https://first.example\n\n[a]\n\n[a]: https://second.example',
  'Setext\n======\n\nAnother\n---\n\n***\n\n    indented code\n\n    still code\n\nend',
  'A\r\n\r\n```js\r\nlet x = 1;\r\n\r\nx++;\r\n```\r\n\r\n- a\r\n- b\r\n',
  '<div>\n\nhtml block\n\n</div>\n\ntext with <b>inline</b> html\n\n<!-- a\n\ncomment -->\n\nafter',
  'Footnote here[^1] and there[^n].\n\n[^1]: The first.\n\n[^n]: The second,\n\n    with more.\n\nEnd.',
  `An unterminated fence\n\n${FENCE}rust\nfn main() {\n\n}\n`,
  '- [ ] task\n- [x] done\n\nwww.example.com and ~~struck~~\n\n\tTabbed code\n\nLast',
];

/** The document drawn, without the block wrappers and the white space between elements. */
function documentOf(container: HTMLElement): string {
  const root = container.querySelector('[data-markdown]')?.cloneNode(true) as HTMLElement;
  for (const wrapper of root.querySelectorAll('[data-markdown-block], [data-markdown-tail]')) {
    wrapper.replaceWith(...wrapper.childNodes);
  }
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const blank: Node[] = [];
  while (walker.nextNode())
    if (walker.currentNode.textContent?.trim() === '') blank.push(walker.currentNode);
  for (const node of blank) node.parentNode?.removeChild(node);
  return root.innerHTML;
}

async function settled(container: HTMLElement): Promise<string> {
  await waitFor(
    () => {
      expect(container.querySelector('[aria-busy]')).toBeNull();
      expect(container.querySelector('[data-language]:not([data-highlighted])')).toBeNull();
    },
    { timeout: 30_000 },
  );
  return documentOf(container);
}

describe('drawing a block at a time', () => {
  it.each(CORPUS.map((text, index) => [index, text] as const))(
    'reply %i: grown piece by piece, then complete, draws as the whole text',
    async (_, text) => {
      const whole = renderThemed(<MarkdownView>{text}</MarkdownView>);
      const expected = await settled(whole.container);
      whole.unmount();

      const view = renderThemed(<MarkdownBlocksView live>{text.slice(0, 1)}</MarkdownBlocksView>);
      for (let end = 2; end <= text.length; end += 3) {
        view.rerender(<MarkdownBlocksView live>{text.slice(0, end)}</MarkdownBlocksView>);
      }
      view.rerender(<MarkdownBlocksView live={false}>{text}</MarkdownBlocksView>);
      expect(await settled(view.container)).toBe(expected);
      view.unmount();

      const once = renderThemed(<MarkdownBlocksView live={false}>{text}</MarkdownBlocksView>);
      expect(await settled(once.container)).toBe(expected);
    },
  );

  it('draws a sealed block once while the text grows after it', () => {
    const view = renderThemed(<MarkdownBlocksView live>{'# One\n\nTwo'}</MarkdownBlocksView>);
    // A reply's level-one heading is announced at level two.
    const first = view.container.querySelector('h2');
    expect(first?.textContent).toBe('One');
    view.rerender(<MarkdownBlocksView live>{'# One\n\nTwo and more'}</MarkdownBlocksView>);
    expect(view.container.querySelector('h2')).toBe(first);
    expect(view.container.querySelector('[data-markdown-tail]')?.textContent).toBe('Two and more');
  });

  it('draws an unterminated fence as a code block while it grows', () => {
    const view = renderThemed(
      <MarkdownBlocksView live>{`Intro\n\n${FENCE}ts\nconst a = 1;\n`}</MarkdownBlocksView>,
    );
    const tail = view.container.querySelector('[data-markdown-tail]');
    expect(tail?.querySelector<HTMLElement>('[data-language]')?.dataset.language).toBe('ts');
    expect(tail?.querySelector('code')?.textContent).toBe('const a = 1;');
  });

  it('draws a burst of text a window per task while it grows, and keeps the tail for the end', async () => {
    const sections = Array.from(
      { length: 40 },
      (_, i) =>
        `## Part ${i}\n\nProse of part ${i}, long enough to fill a line or two of the reply.`,
    );
    const text = sections.join('\n\n');
    const view = renderThemed(<MarkdownBlocksView live>{sections[0] ?? ''}</MarkdownBlocksView>);
    // The whole burst arrives in one change.
    view.rerender(<MarkdownBlocksView live>{`${text}\n\nThe tail`}</MarkdownBlocksView>);
    const drawn = () => view.container.querySelectorAll('h3').length;
    const first = drawn();
    // About one window of sections, each the length of one plus the blank line after it.
    const step = (sections[1]?.length ?? 0) + 2;
    expect(first).toBeGreaterThan(0);
    expect((first - 1) * step).toBeLessThanOrEqual(LIVE_WINDOW_CHARS);
    // What is not sealed yet is not drawn as a tail that would be drawn again and again.
    expect(view.container.querySelector('[data-markdown-tail]')).toBeNull();
    await waitFor(() => expect(drawn()).toBe(40), { timeout: 30_000 });
    expect(view.container.querySelector('[data-markdown-tail]')?.textContent).toBe('The tail');

    const whole = renderThemed(<MarkdownView>{`${text}\n\nThe tail`}</MarkdownView>);
    const expected = await settled(whole.container);
    whole.unmount();
    view.rerender(<MarkdownBlocksView live={false}>{`${text}\n\nThe tail`}</MarkdownBlocksView>);
    expect(await settled(view.container)).toBe(expected);
  });

  it('draws a long text in several steps, with room kept for what is still to come', async () => {
    const text = Array.from({ length: 400 }, (_, i) => `Paragraph ${i} of a long reply.`).join(
      '\n\n',
    );
    const view = renderThemed(<MarkdownBlocksView live={false}>{text}</MarkdownBlocksView>);
    const first = view.container.querySelectorAll('p').length;
    expect(first).toBeGreaterThan(0);
    expect(first).toBeLessThan(400);
    expect(view.container.querySelector('[data-markdown-pending]')).not.toBeNull();
    await waitFor(() => expect(view.container.querySelectorAll('p').length).toBe(400), {
      timeout: 60_000,
    });
    expect(view.container.querySelector('[data-markdown-pending]')).toBeNull();
  });
});
