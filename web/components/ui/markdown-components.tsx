import { useMemo, type CSSProperties } from 'react';
import type { Components } from 'react-markdown';
import { useTextStyle, useTheme, type TypographyVariant } from '@/lib/theme';
import { CodeBlock, MONOSPACE_FONT } from './code-block';
import { codeOfPre } from './markdown-code';
import { Text } from './text';

type HeadingTag = keyof Components & `h${number}`;

/**
 * Each Markdown heading with the look it keeps and the level it is announced at: one lower than
 * written (h6 stays h6), so a reply's `#` never becomes a second level-one heading of the page.
 */
const HEADINGS: [HeadingTag, TypographyVariant, HeadingTag][] = [
  ['h1', 'title1', 'h2'],
  ['h2', 'title2', 'h3'],
  ['h3', 'title3', 'h4'],
  ['h4', 'headline', 'h5'],
  ['h5', 'subheadline', 'h6'],
  ['h6', 'footnote', 'h6'],
];

export const MARKDOWN_PICTURE_SIZE = 280;

/** A picture of a Markdown text: a square, cropped, with rounded corners. */
export function MarkdownPicture({
  src,
  alt,
  referrerPolicy,
}: {
  src: string | undefined;
  alt: string;
  referrerPolicy?: 'no-referrer' | undefined;
}) {
  return (
    <span
      style={{
        display: 'block',
        width: MARKDOWN_PICTURE_SIZE,
        height: MARKDOWN_PICTURE_SIZE,
        borderRadius: 12,
        overflow: 'hidden',
      }}
    >
      <img
        src={src}
        alt={alt}
        referrerPolicy={referrerPolicy}
        style={{ width: '100%', height: '100%', objectFit: 'cover', display: 'block' }}
      />
    </span>
  );
}

/** The kit's rendering rules for Markdown elements. */
export function useMarkdownComponents(): Components {
  const { tokens } = useTheme();
  const footnote = useTextStyle('footnote');
  const body = useTextStyle('body');

  return useMemo(() => {
    const cell: CSSProperties = {
      padding: '10px 12px',
      border: `1px solid ${tokens.fillsOpaque.secondary}`,
      minWidth: 96,
      textAlign: 'left',
      verticalAlign: 'top',
    };
    const components: Components = {
      p: ({ children }) => <p style={{ margin: '0 0 8px' }}>{children}</p>,
      strong: ({ children }) => <strong style={{ fontWeight: 700 }}>{children}</strong>,
      em: ({ children }) => <em style={{ fontStyle: 'italic' }}>{children}</em>,
      del: ({ children }) => <del style={{ textDecoration: 'line-through' }}>{children}</del>,
      a: ({ children, href }) => (
        <a
          href={href}
          target="_blank"
          rel="noreferrer"
          style={{ color: tokens.accents.brand, textDecoration: 'underline' }}
        >
          {children}
        </a>
      ),
      blockquote: ({ children }) => (
        <blockquote
          style={{
            margin: '8px 0',
            padding: '4px 8px',
            background: tokens.fillsOpaque.quaternary,
            borderLeft: `4px solid ${tokens.accents.brand}`,
            borderRadius: 8,
          }}
        >
          {children}
        </blockquote>
      ),
      hr: () => (
        <hr
          style={{
            border: 'none',
            height: 1,
            margin: '8px 0',
            background: tokens.separator.vibrant,
          }}
        />
      ),
      code: ({ children }) => (
        <code
          style={{
            fontFamily: MONOSPACE_FONT,
            fontSize: footnote.fontSize,
            fontWeight: 500,
            color: tokens.labelsVibrant.primary,
            padding: 4,
          }}
        >
          {children}
        </code>
      ),
      pre: ({ node }) => {
        const { code, language } = codeOfPre(node);
        return (
          <div style={{ margin: '8px 0' }}>
            <CodeBlock code={code} language={language} />
          </div>
        );
      },
      img: ({ src, alt }) => (
        <MarkdownPicture src={typeof src === 'string' ? src : undefined} alt={alt ?? ''} />
      ),
      table: ({ children }) => (
        <div
          style={{
            overflowX: 'auto',
            borderRadius: 16,
            background: tokens.backgrounds.level1,
            margin: '8px 0',
          }}
        >
          <table
            style={{
              borderCollapse: 'collapse',
              fontSize: body.fontSize,
              lineHeight: `${body.lineHeight}px`,
            }}
          >
            {children}
          </table>
        </div>
      ),
      th: ({ children }) => (
        <th
          style={{
            ...cell,
            fontSize: footnote.fontSize,
            fontWeight: 500,
            color: tokens.labels.secondary,
          }}
        >
          {children}
        </th>
      ),
      td: ({ children }) => <td style={cell}>{children}</td>,
    };
    for (const [tag, variant, shownAs] of HEADINGS) {
      components[tag] = ({ children }) => (
        <Text
          as={shownAs}
          variant={variant}
          role={tag === 'h6' ? 'secondary' : 'label'}
          style={{ margin: '12px 0 6px' }}
        >
          {children}
        </Text>
      );
    }
    return components;
  }, [tokens, footnote.fontSize, body.fontSize, body.lineHeight]);
}
