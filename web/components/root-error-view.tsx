import { useTranslation } from 'react-i18next';

/**
 * Stands in for the whole window when even its frame failed to draw. It leans on nothing that
 * may have failed with it (theme, kit, router): system colours, a plain button.
 */
export function RootErrorView() {
  const { t } = useTranslation();
  return (
    <div
      role="alert"
      data-app-error=""
      style={{
        position: 'fixed',
        inset: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 16,
        padding: 24,
        colorScheme: 'light dark',
        background: 'Canvas',
        color: 'CanvasText',
        fontFamily: 'system-ui, sans-serif',
        textAlign: 'center',
      }}
    >
      <p style={{ margin: 0, fontSize: 16 }}>{t('errors.appUnavailable')}</p>
      <button
        type="button"
        onClick={() => window.location.reload()}
        style={{ font: 'inherit', padding: '6px 16px', cursor: 'pointer' }}
      >
        {t('errors.reload')}
      </button>
    </div>
  );
}
