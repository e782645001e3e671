import { useMemo, useState, type ReactNode } from 'react';
import { createRequiredContext } from '@/lib/react/required-context';

export interface SettingsLayout {
  /** Overrides the settings header's title when set. */
  title: string | undefined;
  setTitle: (title: string | undefined) => void;
}

const [SettingsLayoutContext, useSettingsLayout] = createRequiredContext<SettingsLayout>(
  'useSettingsLayout',
  'SettingsLayoutProvider',
);

export { useSettingsLayout };

export function SettingsLayoutProvider({ children }: { children?: ReactNode }) {
  const [title, setTitle] = useState<string | undefined>(undefined);
  const value = useMemo(() => ({ title, setTitle }), [title]);
  return <SettingsLayoutContext value={value}>{children}</SettingsLayoutContext>;
}
