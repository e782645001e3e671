import type { ExtraProps } from 'react-markdown';

export type HastNode = NonNullable<ExtraProps['node']>;
type HastChild = HastNode['children'][number];

function textOf(node: HastChild | HastNode): string {
  if (node.type === 'text') {
    return node.value;
  }
  return 'children' in node
    ? node.children.map((child) => textOf(child as HastChild)).join('')
    : '';
}

/** The code and language of a `pre` element: the "language-" class, else the info string, else plain text. */
export function codeOfPre(node: HastNode | undefined): { code: string; language: string } {
  const code = node?.children.find(
    (child): child is HastNode => child.type === 'element' && child.tagName === 'code',
  );
  const classes = code?.properties.className;
  const classLanguage = (Array.isArray(classes) ? classes : [classes])
    .map(String)
    .find((name) => name.startsWith('language-'))
    ?.slice('language-'.length);
  const meta = (code?.data as { meta?: string } | undefined)?.meta?.trim().split(/\s+/)[0];
  return {
    code: code ? textOf(code).trimEnd() : '',
    language: classLanguage || meta || 'plaintext',
  };
}
