// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { GalleryPage } from './gallery-page';

afterEach(cleanup);

it('shows the whole kit in a light and a dark column', () => {
  const { container } = render(<GalleryPage />);
  const columns = [...container.querySelectorAll<HTMLElement>('[data-gallery-column]')];
  expect(columns.map((column) => column.dataset.galleryColumn)).toEqual(['light', 'dark']);

  const backgrounds = { light: 'rgb(255, 255, 255)', dark: 'rgb(30, 30, 30)' };
  columns.forEach((column, index) => {
    const mode = index === 0 ? 'light' : 'dark';
    expect(column.style.background).toBe(backgrounds[mode]);
    for (const selector of [
      'button',
      '[role="switch"]',
      '[role="slider"]',
      '[role="radiogroup"]',
      '[data-search]',
      '[data-item]',
      '[data-skeleton]',
      '[data-glass]',
      '[data-tool]',
      '[data-markdown]',
      'textarea',
      'aside',
      'pre code.hljs',
    ]) {
      expect(column.querySelector(selector), `${mode}: ${selector}`).not.toBeNull();
    }
  });
});
