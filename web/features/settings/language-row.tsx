import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { SegmentedControl, type Segment } from '@/components/ui';
import {
  LANGUAGE_PREFERENCES,
  loadLanguageTexts,
  useLanguage,
  type Language,
  type LanguagePreference,
} from '@/lib/i18n';
import { RowIcon, SettingsRow } from './settings-list';

/** "Язык": the system's language, Russian or English; the choice applies at once and is kept. */
export function LanguageRow() {
  const { t } = useTranslation();
  const { preference, setPreference } = useLanguage();
  // The texts of every language offered are fetched once the choice shows, so a press switches
  // at once instead of after a fetch.
  useEffect(() => {
    for (const language of LANGUAGE_PREFERENCES.filter(isLanguage)) {
      loadLanguageTexts(language).catch(() => {});
    }
  }, []);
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

function isLanguage(preference: LanguagePreference): preference is Language {
  return preference !== 'system';
}
