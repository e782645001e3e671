import { useState } from 'react';
import {
  FONT_FAMILY,
  TEXT_SIZES,
  ThemeProvider,
  TypographySettingsProvider,
  useTheme,
  type TextSize,
  type ThemeMode,
} from '@/lib/theme';
import { SegmentedControl } from '../segmented-control';
import { Switch } from '../switch';
import { GalleryChat } from './gallery-chat';
import { GalleryControls } from './gallery-controls';
import { GalleryLists } from './gallery-lists';
import { GallerySurfaces } from './gallery-surfaces';

const MODES: ThemeMode[] = ['light', 'dark'];
const ignore = () => {};

function GalleryColumn() {
  const { mode, tokens } = useTheme();
  return (
    <div
      data-gallery-column={mode}
      style={{
        flex: '1 1 0',
        minWidth: 0,
        display: 'flex',
        flexDirection: 'column',
        gap: 28,
        padding: 24,
        background: tokens.backgrounds.level1,
        color: tokens.labels.primary,
        colorScheme: mode,
      }}
    >
      <GalleryControls />
      <GalleryLists />
      <GallerySurfaces />
      <GalleryChat />
    </div>
  );
}

/** Every kit component in both themes side by side, at a chosen text size. For development only. */
export function GalleryPage() {
  const [textSize, setTextSize] = useState<TextSize>('Large');
  const [bold, setBold] = useState(false);
  const settingsChange = (settings: { textSize: TextSize; bold: boolean }) => {
    setTextSize(settings.textSize);
    setBold(settings.bold);
  };

  return (
    <div style={{ height: '100vh', overflowY: 'auto', fontFamily: FONT_FAMILY }}>
      <ThemeProvider preference="light" onPreferenceChange={ignore}>
        <div
          style={{
            position: 'sticky',
            top: 0,
            zIndex: 10,
            display: 'flex',
            alignItems: 'center',
            gap: 16,
            padding: 12,
            background: '#f2f2f2',
            borderBottom: '1px solid #ddd',
          }}
        >
          <SegmentedControl
            size="s"
            segments={TEXT_SIZES.map((size) => ({ value: size, label: size }))}
            value={textSize}
            onChange={setTextSize}
            aria-label="Text size"
          />
          <Switch size="small" value={bold} onValueChange={setBold} aria-label="Bold text" />
        </div>
      </ThemeProvider>
      <TypographySettingsProvider textSize={textSize} bold={bold} onSettingsChange={settingsChange}>
        <div style={{ display: 'flex', alignItems: 'stretch' }}>
          {MODES.map((mode) => (
            <ThemeProvider key={mode} preference={mode} onPreferenceChange={ignore}>
              <GalleryColumn />
            </ThemeProvider>
          ))}
        </div>
      </TypographySettingsProvider>
    </div>
  );
}
