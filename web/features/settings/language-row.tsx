import { useTranslation } from 'react-i18next';
import { SegmentedControl, type Segment } from '@/components/ui';
import { LANGUAGE_PREFERENCES, useLanguage, type LanguagePreference } from '@/lib/i18n';
import { RowIcon, SettingsRow } from './settings-list';

/** "Язык": the system's language, Russian or English; the choice applies at once and is kept. */
export function LanguageRow() {
  const { t } = useTranslation();
  const { preference, setPreference } = useLanguage();
  const segments: Segment<LanguagePreference>[] = LANGUAGE_PREFERENCES.map((value) => ({
    value,
    label: t(`settings.language.${value}`),
  }));
  return (
    <SettingsRow
      id="language"
      leading={<RowIcon name="Languages" />}
      label={t('settings.items.language')}
      trailing={
        <SegmentedControl
          size="s"
          segments={segments}
          value={preference}
          onChange={setPreference}
          aria-label={t('settings.items.language')}
        />
      }
    />
  );
}
