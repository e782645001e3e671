import { StrictMode } from 'react';
import { renderToString } from 'react-dom/server';
import { LoadingView } from '@/components/loading-view';
import { initI18n } from './translations';
import type { ExportedPage } from './routes';

export const APP_TITLE = 'Orlune';

export interface RenderedPage {
  title: string;
  markup: string;
}

/** The markup inside the root element of an exported page: always the loading view. */
export function renderPage(page: ExportedPage): RenderedPage {
  const i18n = initI18n();
  return {
    title: page.notFound ? i18n.t('common.notFound.title') : APP_TITLE,
    markup: renderToString(
      <StrictMode>
        <LoadingView />
      </StrictMode>,
    ),
  };
}
