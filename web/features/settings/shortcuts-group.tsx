import { useTranslation } from 'react-i18next';
import { Text } from '@/components/ui';
import { SHORTCUTS } from '@/lib/shortcuts';
import { useTheme } from '@/lib/theme';
import { SettingsGroup, SettingsRow } from './settings-list';

/** The keyboard shortcuts, each with its keys. */
export function ShortcutsGroup() {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <section aria-labelledby="settings-shortcuts-title" data-settings-shortcuts="">
      <Text
        as="h2"
        id="settings-shortcuts-title"
        variant="footnote"
        role="secondary"
        style={{ margin: '0 10px 6px' }}
      >
        {t('settings.shortcuts.title')}
      </Text>
      <SettingsGroup id="shortcuts">
        {SHORTCUTS.map((shortcut) => (
          <SettingsRow
            key={shortcut.id}
            id={`shortcut-${shortcut.id}`}
            label={t(`settings.shortcuts.${shortcut.id}`)}
            trailing={
              <kbd
                data-shortcut-keys={shortcut.id}
                style={{ display: 'inline-flex', gap: 4, fontFamily: 'inherit' }}
              >
                {shortcut.keys.map((key) => (
                  <kbd
                    key={key}
                    style={{
                      minWidth: 22,
                      padding: '2px 6px',
                      borderRadius: 6,
                      textAlign: 'center',
                      fontSize: 12,
                      fontFamily: 'inherit',
                      color: tokens.labels.primary,
                      background: tokens.fillsOpaque.secondary,
                    }}
                  >
                    {key}
                  </kbd>
                ))}
              </kbd>
            }
          />
        ))}
      </SettingsGroup>
    </section>
  );
}
