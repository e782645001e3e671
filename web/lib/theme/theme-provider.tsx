import { useLayoutEffect, useMemo, type ReactNode } from 'react';
import { createRequiredContext } from '../react/required-context';
import { resolveTokens, type Tokens } from './palette';
import type { ThemeMode, ThemePreference } from './types';
import { useMediaQuery } from './use-media-query';

export interface ThemeContextValue {
  preference: ThemePreference;
  mode: ThemeMode;
  tokens: Tokens;
  setPreference: (preference: ThemePreference) => void;
}

export const [ThemeContext, useTheme] = createRequiredContext<ThemeContextValue>(
  'useTheme',
  'ThemeProvider',
);

export interface ThemeProviderProps {
  preference: ThemePreference;
  onPreferenceChange: (preference: ThemePreference) => void;
  onModeChange?: ((mode: ThemeMode) => void) | undefined;
  children?: ReactNode;
}

export function ThemeProvider({
  preference,
  onPreferenceChange,
  onModeChange,
  children,
}: ThemeProviderProps) {
  const systemDark = useMediaQuery('(prefers-color-scheme: dark)');
  const mode: ThemeMode = preference === 'system' ? (systemDark ? 'dark' : 'light') : preference;

  // Reported during the commit, so whoever paints the mode does so before the next frame.
  useLayoutEffect(() => {
    onModeChange?.(mode);
  }, [mode, onModeChange]);

  const value = useMemo<ThemeContextValue>(
    () => ({ preference, mode, tokens: resolveTokens(mode), setPreference: onPreferenceChange }),
    [preference, mode, onPreferenceChange],
  );
  return <ThemeContext value={value}>{children}</ThemeContext>;
}
