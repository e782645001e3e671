/**
 * Theme, palette, type scale and motion of the web client.
 *
 * Contract (the component kit and the screens rely on it):
 * - types ThemePreference, ThemeMode, TextSize, TypographyVariant, Tokens;
 * - palette (every token as {light, dark}) and resolveTokens(mode) -> Tokens;
 * - ThemeProvider {preference, onPreferenceChange, onModeChange, children} and
 *   useTheme() -> {preference, mode, tokens, setPreference}, which throws outside the provider;
 * - TypographySettingsProvider {textSize, bold, onSettingsChange, children} and
 *   useTypographySettings() -> {textSize, bold, setTextSize, setBold, onSettingsChange},
 *   which throws outside the provider;
 * - typeScale, textSizeFactors, FONT_FAMILY, typographyStyle(variant, textSize, {bold, globalBold})
 *   and useTextStyle(variant, {bold, role}), which also works without providers
 *   ("Large", regular weight, light tokens);
 * - useReducedMotion() following "(prefers-reduced-motion: reduce)" live;
 * - motion: the standard and sidebar springs and the "default", "in" and "out" easings.
 */
export type { TextSize, ThemeMode, ThemePreference, TypographyVariant } from './types';
export { palette, resolveTokens, type TokenPair, type Tokens } from './palette';
export {
  ThemeProvider,
  useTheme,
  type ThemeContextValue,
  type ThemeProviderProps,
} from './theme-provider';
export {
  TypographySettingsProvider,
  useTypographySettings,
  type TypographySettings,
  type TypographySettingsContextValue,
  type TypographySettingsProviderProps,
} from './typography-settings';
export {
  FONT_FAMILY,
  TEXT_SIZES,
  textSizeFactors,
  typeScale,
  typographyStyle,
  type TypographyOptions,
  type TypographyStyle,
} from './typography';
export { useTextStyle, type TextRole, type TextStyleOptions } from './use-text-style';
export { useReducedMotion } from './use-reduced-motion';
export { useMediaQuery } from './use-media-query';
export { motion } from './motion';
