import { useTranslation } from 'react-i18next';
import { Button, MessageBubble, Slider, Switch, Text } from '@/components/ui';
import {
  TEXT_SIZES,
  ThemeProvider,
  useTheme,
  useTypographySettings,
  type ThemeMode,
} from '@/lib/theme';
import { SettingsCenteredRow, SettingsGroup, SettingsRow } from './settings-list';

const LAST_STEP = TEXT_SIZES.length - 1;

/** The text size at a slider position: rounded to a whole step and kept on the scale. */
export function textSizeAt(position: number) {
  const step = Number.isFinite(position) ? Math.round(position) : 0;
  return TEXT_SIZES[Math.min(LAST_STEP, Math.max(0, step))] ?? 'Large';
}

const noop = () => {};

function Bubble({ role, text }: { role: 'user' | 'assistant'; text: string }) {
  return (
    <div style={{ display: 'flex', justifyContent: role === 'user' ? 'flex-end' : 'flex-start' }}>
      <MessageBubble role={role}>
        <Text variant="footnote" role="label">
          {text}
        </Text>
      </MessageBubble>
    </div>
  );
}

function ThemePreview() {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <div
      style={{
        width: 130,
        padding: 10,
        borderRadius: 16,
        display: 'flex',
        flexDirection: 'column',
        gap: 4,
        background: tokens.backgrounds.level1,
      }}
    >
      <Bubble role="user" text={t('settings.decoration.themePreview.first')} />
      <Bubble role="assistant" text={t('settings.decoration.themePreview.second')} />
      <Bubble role="user" text={t('settings.decoration.themePreview.third')} />
    </div>
  );
}

function ThemeCard({ mode }: { mode: ThemeMode }) {
  const { t } = useTranslation();
  const { preference, tokens, setPreference } = useTheme();
  const disabled = preference === 'system';
  const selected = preference === mode;
  return (
    <button
      type="button"
      data-theme-card={mode}
      data-selected={selected || undefined}
      aria-pressed={selected}
      disabled={disabled}
      onClick={() => setPreference(mode)}
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 6,
        padding: 0,
        border: 'none',
        background: 'transparent',
        opacity: disabled ? 0.5 : 1,
        cursor: disabled ? 'not-allowed' : 'pointer',
      }}
    >
      <span
        style={{
          display: 'block',
          borderRadius: 18,
          boxShadow: selected ? tokens.boxShadow.focusRingPrimary : undefined,
        }}
      >
        {/* Each card is drawn in its own theme, whatever the page shows. */}
        <ThemeProvider preference={mode} onPreferenceChange={noop}>
          <ThemePreview />
        </ThemeProvider>
      </span>
      <Text variant="footnote" role={selected ? 'label' : 'secondary'}>
        {t(`settings.decoration.decorationItems.${mode}`)}
      </Text>
    </button>
  );
}

export function DecorationScreen() {
  const { t } = useTranslation();
  const { preference, setPreference } = useTheme();
  const { textSize, bold, setTextSize, setBold, onSettingsChange } = useTypographySettings();

  return (
    <div
      data-screen="settings-decoration"
      style={{ display: 'flex', flexDirection: 'column', gap: 10 }}
    >
      <SettingsGroup id="theme">
        <SettingsRow
          id="theme"
          label={t('settings.items.decoration')}
          trailing={
            <div style={{ display: 'flex', gap: 16 }}>
              <ThemeCard mode="light" />
              <ThemeCard mode="dark" />
            </div>
          }
        />
        <SettingsRow
          id="auto"
          label={t('settings.decoration.auto')}
          trailing={
            <Switch
              size="small"
              value={preference === 'system'}
              onValueChange={(on) => setPreference(on ? 'system' : 'light')}
              aria-label={t('settings.decoration.auto')}
            />
          }
        />
      </SettingsGroup>
      <SettingsGroup id="text">
        <SettingsCenteredRow id="text-preview">
          <div
            data-text-preview=""
            style={{
              width: '100%',
              maxWidth: 260,
              padding: 10,
              display: 'flex',
              flexDirection: 'column',
              gap: 4,
            }}
          >
            <div style={{ display: 'flex', justifyContent: 'flex-end' }}>
              <MessageBubble role="user">
                <Text variant="body" role="label">
                  {t('settings.decoration.textPreview.userMessage')}
                </Text>
              </MessageBubble>
            </div>
            <div style={{ display: 'flex', justifyContent: 'flex-start' }}>
              <MessageBubble role="assistant">
                <Text variant="body" role="label">
                  {t('settings.decoration.textPreview.assistantMessage')}
                </Text>
              </MessageBubble>
            </div>
          </div>
        </SettingsCenteredRow>
        <SettingsRow
          id="text-size"
          label={t('settings.decoration.textSize')}
          trailing={
            <div style={{ width: 300, flexShrink: 0 }}>
              <Slider
                min={0}
                max={LAST_STEP}
                tracks
                showSizeLabels
                value={Math.max(0, TEXT_SIZES.indexOf(textSize))}
                onValueChange={(position) => {
                  const next = textSizeAt(position);
                  if (next !== textSize) {
                    setTextSize(next);
                  }
                }}
                aria-label={t('settings.decoration.textSize')}
              />
            </div>
          }
        />
        <SettingsRow
          id="bold"
          label={t('settings.decoration.boldFont')}
          trailing={
            <Switch
              size="small"
              value={bold}
              onValueChange={setBold}
              aria-label={t('settings.decoration.boldFont')}
            />
          }
        />
        <SettingsRow
          id="reset"
          label={t('settings.decoration.resetFontSettings')}
          trailing={
            <Button
              size="s"
              variant="neutral"
              title={t('settings.decoration.resetButton')}
              onPress={() => onSettingsChange({ textSize: 'Large', bold: false })}
            />
          }
        />
      </SettingsGroup>
    </div>
  );
}
