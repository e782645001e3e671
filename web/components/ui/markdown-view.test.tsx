// @vitest-environment jsdom
import { cleanup } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { TypographySettingsProvider } from '@/lib/theme';
import { MarkdownView } from './markdown-view';
import { renderThemed } from './test-utils';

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
  for (const tag of ['h1', 'h6']) {
    expect(container.querySelector<HTMLElement>(tag)?.style.fontWeight).toBe(weight);
  }
});
