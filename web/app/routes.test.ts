import { describe, expect, it } from 'vitest';
import { EXPORTED_PAGES } from './routes';

describe('static export', () => {
  it('holds one page per route of the table and the not-found page', () => {
    expect(EXPORTED_PAGES).toEqual([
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
    ]);
  });
});
