import { StrictMode } from 'react';
import { renderToString } from 'react-dom/server';
import { NOT_FOUND_TITLE } from '../components/not-found-view';
import { App } from './app';
import type { PageView } from './routes';

export const APP_TITLE = 'Orlune';

export interface RenderedPage {
  title: string;
  markup: string;
}

/** Server-renders the markup that goes inside the root element of a page. */
export function renderPage(view: PageView): RenderedPage {
  return {
    title: view === 'not-found' ? NOT_FOUND_TITLE : APP_TITLE,
    markup: renderToString(
      <StrictMode>
        <App view={view} />
      </StrictMode>,
    ),
  };
}
