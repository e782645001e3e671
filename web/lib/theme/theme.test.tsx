// @vitest-environment jsdom
import { act, render, renderHook } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ThemeProvider,
  TypographySettingsProvider,
  resolveTokens,
  useReducedMotion,
  useTextStyle,
  useTheme,
  useTypographySettings,
  type ThemeMode,
  type ThemePreference,
} from './index';

/** A controllable `matchMedia`: `set(query, matches)` fires the change listeners. */
function stubMatchMedia() {
  const state = new Map<string, boolean>();
  const listeners = new Map<string, Set<() => void>>();
  vi.stubGlobal('matchMedia', (query: string) => ({
    get matches() {
      return state.get(query) ?? false;
    },
    media: query,
    addEventListener: (_: string, listener: () => void) => {
      listeners.set(query, (listeners.get(query) ?? new Set()).add(listener));
    },
    removeEventListener: (_: string, listener: () => void) =>
      listeners.get(query)?.delete(listener),
  }));
  return {
    set(query: string, matches: boolean) {
      state.set(query, matches);
      act(() => listeners.get(query)?.forEach((listener) => listener()));
    },
  };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

function ThemeProbe({ modes }: { modes: ThemeMode[] }) {
  const [preference, setPreference] = useState<ThemePreference>('light');
  return (
    <ThemeProvider
      preference={preference}
      onPreferenceChange={setPreference}
      onModeChange={(mode) => modes.push(mode)}
    >
      <ThemeReader />
    </ThemeProvider>
  );
}

function ThemeReader() {
  const { mode, preference, tokens, setPreference } = useTheme();
  return (
    <button
      data-mode={mode}
      data-bg={tokens.backgrounds.level1}
      onClick={() => setPreference('system')}
    >
      {preference}
    </button>
  );
}

describe('theme', () => {
  it('follows the system scheme live once the preference is "system"', () => {
    const media = stubMatchMedia();
    media.set('(prefers-color-scheme: dark)', true);
    const modes: ThemeMode[] = [];
    const { getByRole } = render(<ThemeProbe modes={modes} />);
    const button = getByRole('button');
    expect(button.dataset.mode).toBe('light');

    act(() => button.click());
    expect([button.textContent, button.dataset.mode, button.dataset.bg]).toEqual([
      'system',
      'dark',
      'rgba(30, 30, 30, 1)',
    ]);

    media.set('(prefers-color-scheme: dark)', false);
    expect(button.dataset.mode).toBe('light');
    expect(modes).toEqual(['light', 'dark', 'light']);
  });

  it('resolves every token of the palette to one side', () => {
    const dark = resolveTokens('dark');
    expect([dark.accents.red, dark.labels.secondary, dark.material.thin, dark.overlay]).toEqual([
      'rgba(255, 105, 97, 1)',
      'rgba(255, 255, 255, 0.55)',
      'rgba(40, 40, 40, 0.5)',
      'rgba(0, 0, 0, 0.7)',
    ]);
    expect(resolveTokens('light').boxShadow.focusRingPrimary).toContain('rgba(38, 208, 124, 0.25)');
    expect(resolveTokens('dark').boxShadow.focusRingPrimary).toContain('rgba(38, 208, 124, 0.4)');
  });

  it.each([
    ['useTheme', 'useTheme must be used within ThemeProvider'],
    [
      'useTypographySettings',
      'useTypographySettings must be used within TypographySettingsProvider',
    ],
  ])('%s fails outside its provider', (name, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const hook = name === 'useTheme' ? () => void useTheme() : () => void useTypographySettings();
    expect(() => renderHook(hook)).toThrow(message);
  });

  it('follows reduced motion live', () => {
    const media = stubMatchMedia();
    const { result } = renderHook(() => useReducedMotion());
    expect(result.current).toBe(false);
    media.set('(prefers-reduced-motion: reduce)', true);
    expect(result.current).toBe(true);
  });
});

describe('text style', () => {
  it('is "Large", regular and light without providers', () => {
    const { result } = renderHook(() => useTextStyle('body', { role: 'secondary' }));
    expect(result.current).toMatchObject({
      fontSize: 15,
      lineHeight: '20px',
      fontWeight: '400',
      color: 'rgba(0, 0, 0, 0.56)',
    });
  });

  it('follows the text size, the bold preference and the theme', () => {
    const changes: unknown[] = [];
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ThemeProvider preference="dark" onPreferenceChange={() => {}}>
        <TypographySettingsProvider
          textSize="xxxLarge"
          bold
          onSettingsChange={(settings) => changes.push(settings)}
        >
          {children}
        </TypographySettingsProvider>
      </ThemeProvider>
    );
    const { result } = renderHook(
      () => ({ style: useTextStyle('body', { role: 'label' }), settings: useTypographySettings() }),
      { wrapper },
    );
    expect(result.current.style).toMatchObject({
      fontSize: 20,
      lineHeight: '27px',
      fontWeight: '700',
      color: 'rgba(255, 255, 255, 0.85)',
    });

    result.current.settings.setTextSize('Small');
    result.current.settings.setBold(false);
    expect(changes).toEqual([
      { textSize: 'Small', bold: true },
      { textSize: 'xxxLarge', bold: false },
    ]);
  });
});
