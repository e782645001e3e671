import { useMemo, type ReactNode } from 'react';
import { createRequiredContext } from '../react/required-context';
import type { TextSize } from './types';

export interface TypographySettings {
  textSize: TextSize;
  bold: boolean;
}

export interface TypographySettingsContextValue extends TypographySettings {
  setTextSize: (textSize: TextSize) => void;
  setBold: (bold: boolean) => void;
  onSettingsChange: (settings: TypographySettings) => void;
}

export const [TypographySettingsContext, useTypographySettings] =
  createRequiredContext<TypographySettingsContextValue>(
    'useTypographySettings',
    'TypographySettingsProvider',
  );

export interface TypographySettingsProviderProps extends TypographySettings {
  onSettingsChange: (settings: TypographySettings) => void;
  children?: ReactNode;
}

export function TypographySettingsProvider({
  textSize,
  bold,
  onSettingsChange,
  children,
}: TypographySettingsProviderProps) {
  const value = useMemo<TypographySettingsContextValue>(
    () => ({
      textSize,
      bold,
      setTextSize: (next) => onSettingsChange({ textSize: next, bold }),
      setBold: (next) => onSettingsChange({ textSize, bold: next }),
      onSettingsChange,
    }),
    [textSize, bold, onSettingsChange],
  );
  return <TypographySettingsContext value={value}>{children}</TypographySettingsContext>;
}
