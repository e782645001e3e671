import type { ReactNode } from 'react';
import { useTextStyle, useTheme } from '@/lib/theme';

/** The plain page of a screen whose content is not built yet: its name and nothing else. */
export function ScreenPlaceholder({ screen, title }: { screen: string; title?: ReactNode }) {
  const { tokens } = useTheme();
  const titleStyle = useTextStyle('title1', { bold: true });
  return (
    <main
      data-screen={screen}
      style={{
        height: '100%',
        padding: 24,
        overflow: 'auto',
        color: tokens.labelsVibrant.primary,
      }}
    >
      {title === undefined ? null : <h1 style={{ ...titleStyle, margin: 0 }}>{title}</h1>}
    </main>
  );
}
