/** What a pre-rendered page shows before the client takes over. */
export type PageView = 'loading' | 'not-found';

export interface ExportedPage {
  /** Path of the HTML file inside the static export. */
  file: string;
  view: PageView;
}

/** Every page of the static export, one HTML file per route. */
export const EXPORTED_PAGES: readonly ExportedPage[] = [
  { file: 'index.html', view: 'loading' },
  { file: 'login.html', view: 'loading' },
  { file: 'oauth-return.html', view: 'loading' },
  { file: 'chat.html', view: 'loading' },
  { file: 'local-chat.html', view: 'loading' },
  { file: 'settings.html', view: 'loading' },
  { file: 'settings/decoration.html', view: 'loading' },
  { file: 'settings/notifications.html', view: 'loading' },
  { file: 'settings/integrations.html', view: 'loading' },
  { file: 'settings/integrations/mcp.html', view: 'loading' },
  { file: '404.html', view: 'not-found' },
];

/** Attribute on the root element that tells the client which view was pre-rendered. */
export const VIEW_ATTRIBUTE = 'data-orlune-view';

export function parseView(value: string | null | undefined): PageView {
  return value === 'not-found' ? 'not-found' : 'loading';
}
