import { QueryClientProvider } from '@tanstack/react-query';
import {
  Suspense,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { flushSync } from 'react-dom';
import { FullWindowSpinner } from '@/components/full-window-spinner';
import { LoadingView } from '@/components/loading-view';
import { createQueryClient } from '@/lib/query/query-client';
import { LANGUAGE, LanguageProvider, type LanguagePreference } from '@/lib/i18n';
import {
  saveBold,
  saveLanguagePreference,
  saveTextSize,
  saveThemePreference,
  type AppearancePreferences,
} from '@/lib/prefs';
import {
  ThemeProvider,
  TypographySettingsProvider,
  type ThemeMode,
  type ThemePreference,
  type TypographySettings,
} from '@/lib/theme';
// The providers come straight from their modules: the indexes would bring the screens' parts
// (the design kit, and the sign-in library behind the profile entry) into the first script.
import { SettingsLayoutProvider } from '@/features/settings/settings-layout-context';
import { SidebarLayoutProvider } from '@/components/sidebar-layout/sidebar-layout-context';
import { applyBodyTheme } from './body-theme';
import { useFirstScreenDrawn } from './first-screen';
import { markStartUp, startUp } from './start-up';

/**
 * Wraps every page: appearance state, providers and the start-up pass. The route renders from
 * the first render: nothing waits for the drawing engine, since the design kit's glass is CSS.
 */
export function RootLayout({ children }: { children?: ReactNode }) {
  const [queryClient] = useState(createQueryClient);
  // The first render always shows the built-in appearance, like the pre-rendered page.
  const [themePreference, setThemePreference] = useState<ThemePreference>('light');
  const [mode, setMode] = useState<ThemeMode>('light');
  const [languagePreference, setLanguagePreference] = useState<LanguagePreference>(LANGUAGE);
  const [typography, setTypography] = useState<TypographySettings>({
    textSize: 'Large',
    bold: false,
  });

  useLayoutEffect(() => applyBodyTheme(document.body, mode), [mode]);
  useLayoutEffect(() => markStartUp('orlune:first-render'), []);

  const changeThemePreference = useCallback((preference: ThemePreference) => {
    setThemePreference(preference);
    void saveThemePreference(preference);
  }, []);

  const changeLanguagePreference = useCallback((preference: LanguagePreference) => {
    setLanguagePreference(preference);
    void saveLanguagePreference(preference);
  }, []);

  const changeTypography = useCallback((settings: TypographySettings) => {
    setTypography(settings);
    void saveTextSize(settings.textSize);
    void saveBold(settings.bold);
  }, []);

  // Committed synchronously, so the body shows the stored theme before the shell is told.
  const applyAppearance = useCallback((preferences: AppearancePreferences) => {
    flushSync(() => {
      setThemePreference(preferences.themePreference);
      // The same settings keep the same object, so a new user's defaults draw nothing again.
      setTypography((shown) =>
        shown.textSize === preferences.textSize && shown.bold === preferences.bold
          ? shown
          : { textSize: preferences.textSize, bold: preferences.bold },
      );
    });
  }, []);

  // Committed synchronously too: the window shows the stored language from its first frame.
  const applyLanguagePreference = useCallback((preference: LanguagePreference) => {
    flushSync(() => setLanguagePreference(preference));
  }, []);

  // Until a screen has drawn, code still on its way waits behind the view the page was
  // pre-rendered with, so the start shows no change until the screen itself.
  const screenDrawn = useFirstScreenDrawn();

  const started = useRef(false);
  useEffect(() => {
    if (!started.current) {
      started.current = true;
      void startUp(queryClient, {
        appearance: applyAppearance,
        language: applyLanguagePreference,
      });
    }
  }, [queryClient, applyAppearance, applyLanguagePreference]);

  return (
    <LanguageProvider preference={languagePreference} onPreferenceChange={changeLanguagePreference}>
      <ThemeProvider
        preference={themePreference}
        onPreferenceChange={changeThemePreference}
        onModeChange={setMode}
      >
        <TypographySettingsProvider
          textSize={typography.textSize}
          bold={typography.bold}
          onSettingsChange={changeTypography}
        >
          <Suspense fallback={screenDrawn ? <FullWindowSpinner /> : <LoadingView />}>
            <QueryClientProvider client={queryClient}>
              <SidebarLayoutProvider>
                <SettingsLayoutProvider>{children}</SettingsLayoutProvider>
              </SidebarLayoutProvider>
            </QueryClientProvider>
          </Suspense>
        </TypographySettingsProvider>
      </ThemeProvider>
    </LanguageProvider>
  );
}
