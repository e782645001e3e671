import { useTranslation } from 'react-i18next';
import { useTheme } from '@/lib/theme';
import { Button, Icon, Text } from './ui';

export interface ScreenErrorViewProps {
  onBack: () => void;
  onReload: () => void;
}

/** Stands in for a screen that failed to draw: what happened, a way back and a reload. */
export function ScreenErrorView({ onBack, onReload }: ScreenErrorViewProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <div
      role="alert"
      data-screen-error=""
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 16,
        height: '100%',
        padding: 24,
        textAlign: 'center',
      }}
    >
      <Icon name="TriangleAlert" size={28} color={tokens.labels.secondary} />
      <Text variant="title3" as="h2" style={{ margin: 0 }}>
        {t('errors.screenUnavailable')}
      </Text>
      <div style={{ display: 'flex', gap: 8 }}>
        <Button title={t('errors.back')} icon="ChevronLeft" onPress={onBack} />
        <Button title={t('errors.reload')} icon="RefreshCw" variant="primary" onPress={onReload} />
      </div>
    </div>
  );
}
