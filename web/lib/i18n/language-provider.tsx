import { useEffect, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { createRequiredContext } from '../react/required-context';
import { applyLanguage, systemLanguage, type Language, type LanguagePreference } from './language';

export interface LanguageState {
  preference: LanguagePreference;
  /** The language the texts are shown in. */
  language: Language;
  setPreference: (preference: LanguagePreference) => void;
}

export const [LanguageContext, useLanguage] = createRequiredContext<LanguageState>(
  'useLanguage',
  'LanguageProvider',
);

/** The system's language, followed live while the page runs. */
function useSystemLanguage(): Language {
  const [language, setLanguage] = useState(systemLanguage);
  useEffect(() => {
    const follow = () => setLanguage(systemLanguage());
    window.addEventListener('languagechange', follow);
    return () => window.removeEventListener('languagechange', follow);
  }, []);
  return language;
}

export interface LanguageProviderProps {
  preference: LanguagePreference;
  onPreferenceChange: (preference: LanguagePreference) => void;
  children?: ReactNode;
}

/** Shows every text in the chosen language; the root layout owns the choice and stores it. */
export function LanguageProvider({
  preference,
  onPreferenceChange,
  children,
}: LanguageProviderProps) {
  const system = useSystemLanguage();
  const language = preference === 'system' ? system : preference;

  // Applied during the commit, so the texts change in the same frame as the choice.
  useLayoutEffect(() => applyLanguage(language), [language]);

  const value = useMemo<LanguageState>(
    () => ({ preference, language, setPreference: onPreferenceChange }),
    [preference, language, onPreferenceChange],
  );
  return <LanguageContext value={value}>{children}</LanguageContext>;
}
