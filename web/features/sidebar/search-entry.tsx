import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, Text } from '@/components/ui';
import { useTheme } from '@/lib/theme';
import './search-entry.css';

/** The sidebar's search field look-alike that opens the chat search. */
export function SearchEntry({ onOpen }: { onOpen: () => void }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const colours = {
    '--orlune-search-entry-border': tokens.grays.gray,
    '--orlune-search-entry-fill': tokens.fillsVibrant.quinary,
  } as CSSProperties;
  return (
    <button
      type="button"
      className="orlune-search-entry"
      data-chat-search-entry=""
      onClick={onOpen}
      style={colours}
    >
      <Icon name="Search" size={14} color={tokens.labels.secondary} />
      <Text variant="subheadline" role="tertiary" numberOfLines={1}>
        {t('sidebar.search.placeholder')}
      </Text>
    </button>
  );
}
