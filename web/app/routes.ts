import { ROUTES } from './route-table';

export interface ExportedPage {
  /** Path of the HTML file inside the static export. */
  file: string;
  /** The page served for addresses the client does not know. */
  notFound?: boolean;
}

/** Every page of the static export: one HTML file per route, and the not-found page. */
export const EXPORTED_PAGES: readonly ExportedPage[] = [
  ...ROUTES.map(({ path }) => ({ file: path === '' ? 'index.html' : `${path}.html` })),
  { file: '404.html', notFound: true },
];

/** Marks the root element of an exported page as showing the pre-rendered loading view. */
export const VIEW_ATTRIBUTE = 'data-orlune-view';
