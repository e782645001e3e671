import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';

export interface SettingsLayout {
  /** Overrides the settings header's title when set. */
  title: string | undefined;
  setTitle: (title: string | undefined) => void;
}

const SettingsLayoutContext = createContext<SettingsLayout | null>(null);

export function SettingsLayoutProvider({ children }: { children?: ReactNode }) {
  const [title, setTitle] = useState<string | undefined>(undefined);
  const value = useMemo(() => ({ title, setTitle }), [title]);
  return <SettingsLayoutContext value={value}>{children}</SettingsLayoutContext>;
}

export function useSettingsLayout(): SettingsLayout {
  const value = useContext(SettingsLayoutContext);
  if (!value) {
    throw new Error('useSettingsLayout must be used within SettingsLayoutProvider');
  }
  return value;
}
