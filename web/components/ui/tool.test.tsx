// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { renderThemed } from './test-utils';
import { Tool, toolStatus, type ToolContent } from './tool';

initTranslations({ ru: { translation: ru }, en: { translation: en } });
afterEach(cleanup);

const failed: ToolContent = {
  args: { path: '/x' },
  response: {
    isError: true,
    content: [
      { type: 'text', text: 'No ' },
      { type: 'text', text: 'access' },
    ],
  },
};

describe('tool status', () => {
  it.each([
    [{ args: {} }, false, 'running'],
    [{ args: {} }, true, 'completed'],
    [{ response: { content: [] } }, false, 'completed'],
    [{ response: { isError: false } }, true, 'completed'],
    [failed, false, 'error'],
    [failed, true, 'error'],
  ] as [ToolContent, boolean, string][])('%j, updated %s → %s', (content, updated, status) => {
    expect(toolStatus(content, updated)).toBe(status);
  });
});

describe('Tool', () => {
  it('starts collapsed and shows the failure badge even when marked updated', () => {
    const { container } = renderThemed(<Tool id="t" name="read_file" updated content={failed} />);
    expect(screen.getByText('Ошибка')).toBeTruthy();
    expect(container.querySelector('[data-tool-body]')).toBeNull();
    expect(screen.getByRole('button').getAttribute('aria-expanded')).toBe('false');
  });

  it('expands to the response as JSON and the failure text', async () => {
    const { container } = renderThemed(<Tool id="t" name="read_file" content={failed} />);
    fireEvent.click(screen.getByRole('button'));
    await screen.findByText('No access');
    expect(container.querySelector('code')?.textContent).toBe(
      JSON.stringify(failed.response, null, 2),
    );
  });
});
