import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { cleanup, render } from '@testing-library/react';
import { afterEach } from 'vitest';
import { useState, type ReactNode } from 'react';
import { MemoryRouter, Routes, useLocation } from 'react-router';
import { SidebarLayoutProvider } from '@/components/sidebar-layout';
import { sidebarEn, sidebarRu } from '@/features/sidebar';
import { initTranslations, LanguageProvider, type LanguagePreference } from '@/lib/i18n';
import { en as sharedEn } from '@/lib/i18n/resources/en';
import { ru as sharedRu } from '@/lib/i18n/resources/ru';
import { createQueryClient } from '@/lib/query/query-client';
import {
  ThemeProvider,
  TypographySettingsProvider,
  type ThemePreference,
  type TypographySettings,
} from '@/lib/theme';
import { SettingsLayoutProvider } from '../settings-layout-context';
import { settingsEn, settingsRu } from '../translations';

initTranslations(
  {
    ru: { translation: { ...sharedRu, ...settingsRu, ...sidebarRu } },
    en: { translation: { ...sharedEn, ...settingsEn, ...sidebarEn } },
  },
  'en',
);

afterEach(cleanup);

export interface Appearance extends TypographySettings {
  theme: ThemePreference;
}

/** The appearance state as the root layout keeps it, with every change recorded. */
function Appearance({
  initial,
  changes,
  children,
}: {
  initial: Appearance;
  changes: Appearance[];
  children: ReactNode;
}) {
  const [state, setState] = useState(initial);
  const change = (next: Partial<Appearance>) =>
    setState((current) => {
      const updated = { ...current, ...next };
      changes.push(updated);
      return updated;
    });
  return (
    <ThemeProvider preference={state.theme} onPreferenceChange={(theme) => change({ theme })}>
      <TypographySettingsProvider
        textSize={state.textSize}
        bold={state.bold}
        onSettingsChange={(settings) => change(settings)}
      >
        <div data-appearance={`${state.theme} ${state.textSize} ${String(state.bold)}`}>
          {children}
        </div>
      </TypographySettingsProvider>
    </ThemeProvider>
  );
}

/** The language choice as the root layout keeps it; the screens here speak English. */
function Language({ children }: { children: ReactNode }) {
  const [preference, setPreference] = useState<LanguagePreference>('en');
  return (
    <LanguageProvider preference={preference} onPreferenceChange={setPreference}>
      {children}
    </LanguageProvider>
  );
}

function Path() {
  const location = useLocation();
  return <output data-path="">{location.pathname}</output>;
}

export interface HarnessOptions {
  path?: string;
  /** Earlier history entries, oldest first. */
  history?: string[];
  appearance?: Partial<Appearance>;
  queryClient?: QueryClient;
  /** The route elements under the router. */
  routes: ReactNode;
}

/** Renders settings screens with the root layout's providers and an in-memory router. */
export function renderSettings({
  path = '/settings',
  history = [],
  appearance,
  queryClient = createQueryClient(),
  routes,
}: HarnessOptions) {
  const changes: Appearance[] = [];
  const initial: Appearance = { theme: 'light', textSize: 'Large', bold: false, ...appearance };
  const entries = [...history, path];
  const view = render(
    <Language>
      <Appearance initial={initial} changes={changes}>
        <QueryClientProvider client={queryClient}>
          <SidebarLayoutProvider>
            <SettingsLayoutProvider>
              <MemoryRouter initialEntries={entries} initialIndex={entries.length - 1}>
                <Routes>{routes}</Routes>
                <Path />
              </MemoryRouter>
            </SettingsLayoutProvider>
          </SidebarLayoutProvider>
        </QueryClientProvider>
      </Appearance>
    </Language>,
  );
  const appearanceNow = () =>
    view.container.querySelector('[data-appearance]')?.getAttribute('data-appearance');
  const pathNow = () => view.container.querySelector('[data-path]')?.textContent;
  return { ...view, changes, queryClient, appearanceNow, pathNow };
}
