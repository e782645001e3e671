import { describe, expect, it } from 'vitest';
import { renderPage } from './render-page';
import { EXPORTED_PAGES } from './routes';

describe('pre-rendered pages', () => {
  it.each(EXPORTED_PAGES)('$file shows the loading view in the built-in appearance', (page) => {
    const { markup } = renderPage(page);
    expect(markup).toContain('src="/desktop-splash.svg"');
    expect(markup).toContain('alt="Orlune"');
    expect(markup).toContain('Developed by Velcor');
    expect(markup).toContain('color:rgba(0, 125, 70, 1)');
    expect(markup).toContain('font-size:15px');
    expect(markup).not.toContain('404');
  });

  it('titles the not-found page as such and every other page "Orlune"', () => {
    const titles = EXPORTED_PAGES.map((page) => [page.file, renderPage(page).title]);
    expect(Object.fromEntries(titles)).toMatchObject({
      'index.html': 'Orlune',
      'settings/decoration.html': 'Orlune',
      '404.html': '404: Такой страницы нет.',
    });
  });
});
