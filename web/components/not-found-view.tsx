import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import './not-found-view.css';

/** Shown for any address the client does not know. */
export function NotFoundView() {
  const { t } = useTranslation();
  const title = t('common.notFound.title');
  useEffect(() => {
    document.title = title;
  }, [title]);

  return (
    <div className="orlune-not-found">
      <div className="orlune-not-found__row">
        <h1 className="orlune-not-found__code">404</h1>
        <h2 className="orlune-not-found__message">{t('common.notFound.message')}</h2>
      </div>
    </div>
  );
}
