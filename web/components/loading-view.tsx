import { useTranslation } from 'react-i18next';
import { resolveTokens, useTextStyle } from '@/lib/theme';
import './loading-view.css';

const BRAND = resolveTokens('light').accents.brand;

/** Full-window, click-through splash: the first paint of every page and the wait of the gates. */
export function LoadingView() {
  const { t } = useTranslation();
  const textStyle = useTextStyle('body');
  return (
    <div className="orlune-loading-view" data-loading-view="">
      <img className="orlune-loading-view__mark" src="/desktop-splash.svg" alt="Orlune" />
      <p className="orlune-loading-view__credit" style={{ ...textStyle, color: BRAND }}>
        {t('developedBy')}
      </p>
    </div>
  );
}
