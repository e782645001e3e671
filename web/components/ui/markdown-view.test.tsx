// @vitest-environment jsdom
import { cleanup } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { TypographySettingsProvider, type TypographyVariant } from '@/lib/theme';
import { MarkdownView } from './markdown-view';
import { renderThemed } from './test-utils';
import { Text } from './text';

afterEach(cleanup);

it.each([
  ['a fence with a language', '```python\nprint(1)   \n\n```', 'python', 'print(1)'],
  ['a fence without one', '```\nplain text\n```', 'plaintext', 'plain text'],
  ['indented code', 'para\n\n    indented   \n', 'plaintext', 'indented'],
])('renders %s as a code block', (_, markdown, language, code) => {
  const { container } = renderThemed(<MarkdownView>{markdown}</MarkdownView>);
  const block = container.querySelector<HTMLElement>('[data-language]');
  expect(block?.dataset.language).toBe(language);
  expect(block?.querySelector('code')?.textContent).toBe(code);
});

it.each([
  [false, '400'],
  [true, '700'],
])('draws headings at the regular weight unless bold text is on (%s)', (bold, weight) => {
  const { container } = renderThemed(
    <TypographySettingsProvider textSize="Medium" bold={bold} onSettingsChange={() => {}}>
      <MarkdownView>{'# Title\n\n###### Small print'}</MarkdownView>
    </TypographySettingsProvider>,
  );
  for (const tag of ['h2', 'h6']) {
    expect(container.querySelector<HTMLElement>(tag)?.style.fontWeight).toBe(weight);
  }
});

// A reply sits on a page with a level-one heading of its own: its headings are announced a level
// lower than written (the last level stays), drawn at the size of the level written.
it.each<[string, number, TypographyVariant]>([
  ['# Title', 2, 'title1'],
  ['## Part', 3, 'title2'],
  ['### Section', 4, 'title3'],
  ['#### Point', 5, 'headline'],
  ['##### Detail', 6, 'subheadline'],
  ['###### Small print', 6, 'footnote'],
])('announces %s at level %i, drawn as %s', (markdown, level, variant) => {
  const { container } = renderThemed(
    <>
      <MarkdownView>{markdown}</MarkdownView>
      <Text variant={variant} data-sample="">
        sample
      </Text>
    </>,
  );
  const headings = container.querySelectorAll<HTMLElement>('h1, h2, h3, h4, h5, h6');
  expect([...headings].map((heading) => heading.tagName)).toEqual([`H${level}`]);
  const sample = container.querySelector<HTMLElement>('[data-sample]');
  expect(headings[0]?.style.fontSize).toBe(sample?.style.fontSize);
});
