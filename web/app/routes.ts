export interface ExportedPage {
  /** Path of the HTML file inside the static export. */
  file: string;
  /** The page served for addresses the client does not know. */
  notFound?: boolean;
}

/** Every page of the static export, one HTML file per route. */
export const EXPORTED_PAGES: readonly ExportedPage[] = [
  { file: 'index.html' },
  { file: 'login.html' },
  { file: 'oauth-return.html' },
  { file: 'chat.html' },
  { file: 'local-chat.html' },
  { file: 'settings.html' },
  { file: 'settings/decoration.html' },
  { file: 'settings/notifications.html' },
  { file: 'settings/integrations.html' },
  { file: 'settings/integrations/mcp.html' },
  { file: '404.html', notFound: true },
];

/** Marks the root element of an exported page as showing the pre-rendered loading view. */
export const VIEW_ATTRIBUTE = 'data-orlune-view';
