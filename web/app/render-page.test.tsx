import { describe, expect, it } from 'vitest';
import { renderPage } from './render-page';

describe('pre-rendered pages', () => {
  it('shows the splash mark and the credit while loading', () => {
    const { title, markup } = renderPage('loading');
    expect(title).toBe('Orlune');
    expect(markup).toContain('src="/desktop-splash.svg"');
    expect(markup).toContain('alt="Orlune"');
    expect(markup).toContain('Developed by Velcor');
    expect(markup).not.toContain('404');
  });

  it('shows the not-found heading and title', () => {
    const { title, markup } = renderPage('not-found');
    expect(title).toBe('404: This page could not be found.');
    expect(markup).toMatch(/<h1[^>]*>404<\/h1>/);
    expect(markup).toContain('This page could not be found.');
    expect(markup).not.toContain('desktop-splash.svg');
  });
});
