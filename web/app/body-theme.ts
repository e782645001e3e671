import { resolveTokens, type ThemeMode } from '@/lib/theme';

const TOP_BLUR_BACKGROUND: Record<ThemeMode, string> = {
  light: 'rgba(246, 246, 246, 0.55)',
  dark: 'rgba(44, 44, 46, 0.5)',
};

// The brand green is too light for a ring on the light theme's white (2:1); a darker green
// there, the brand green itself on the dark theme.
const FOCUS_RING: Record<ThemeMode, string> = {
  light: 'rgb(0, 128, 64)',
  dark: 'rgb(38, 208, 124)',
};

/** Puts the resolved mode on the body: its attribute, its background and the top blur colour. */
export function applyBodyTheme(body: HTMLElement, mode: ThemeMode): void {
  body.dataset.theme = mode;
  body.style.backgroundColor = resolveTokens(mode).backgrounds.level1;
  body.style.setProperty('--top-blur-bg', TOP_BLUR_BACKGROUND[mode]);
  body.style.setProperty('--orlune-focus-ring', FOCUS_RING[mode]);
}
