import darkTheme from 'highlight.js/styles/github-dark.css?raw';
import lightTheme from 'highlight.js/styles/github.css?raw';
import type { ThemeMode } from '@/lib/theme';
import { ensureStyle } from './kit-styles';

export const CODE_THEME_STYLE_ID = 'orlune-kit-code-themes';
export const CODE_THEME_ATTRIBUTE = 'data-code-theme';

// The light theme's orange for built-ins and symbols reads at 3.5:1 on white; this one at 5.3:1.
const LIGHT_THEME = lightTheme.replaceAll('#e36209', '#b34d00');

/**
 * Confines a highlighting theme to elements under `[data-code-theme=mode]`, so the
 * light and dark themes live side by side, and drops every background of the theme.
 */
export function scopeHighlightTheme(css: string, mode: ThemeMode): string {
  const scope = `[${CODE_THEME_ATTRIBUTE}='${mode}']`;
  const rules: string[] = [];
  for (const [, selectors = '', body = ''] of css
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    const declarations = body
      .split(';')
      .map((declaration) => declaration.trim())
      .filter(
        (declaration) => declaration !== '' && !/^background(-color)?\s*:/i.test(declaration),
      );
    if (declarations.length === 0) {
      continue;
    }
    const scoped = selectors
      .split(',')
      .map((selector) => `${scope} ${selector.trim()}`)
      .join(', ');
    rules.push(`${scoped} { ${declarations.join('; ')} }`);
  }
  return rules.join('\n');
}

/** Adds the light and dark highlighting themes to the document once. */
export function ensureHighlightThemes(): void {
  ensureStyle(
    CODE_THEME_STYLE_ID,
    `${scopeHighlightTheme(LIGHT_THEME, 'light')}\n${scopeHighlightTheme(darkTheme, 'dark')}`,
  );
}
