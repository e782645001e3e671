import type { ComponentType } from 'react';

/** The layouts a screen can render in; how they nest is told where they are mounted. */
export type LayoutName = 'auth' | 'gate' | 'main' | 'chat' | 'local-chat' | 'settings';

export interface AppRoute {
  /** The address without its leading slash; '' is the start page. */
  readonly path: string;
  readonly layout: LayoutName;
  /**
   * The screen's code, fetched on first use. Null keeps the address for a screen still to
   * come: it is exported and shows the not-found view inside its layout.
   */
  readonly load: (() => Promise<ComponentType>) | null;
  /**
   * Asks for what the screen shows first, so a signed-in start has it by the time the screen's
   * code has arrived; only for gated screens, once a kept sign-in is found.
   */
  readonly prefetch?: () => Promise<void>;
}

const chatScreen = async () => (await import('@/features/chat/chat-screen')).ChatScreen;

/** Every route of the client. The exported pages, the preloads and the router tree follow from it. */
export const ROUTES: readonly AppRoute[] = [
  {
    path: '',
    layout: 'main',
    load: async () => (await import('@/features/agents/catalogue-screen')).CatalogueScreen,
    prefetch: async () =>
      (await import('@/features/agents/catalogue-prefetch')).prefetchCatalogue(),
  },
  {
    path: 'login',
    layout: 'auth',
    load: async () => (await import('@/features/auth/login-screen')).LoginScreen,
  },
  {
    path: 'oauth-return',
    layout: 'auth',
    load: async () => (await import('@/features/auth/oauth-return-screen')).OAuthReturnScreen,
  },
  { path: 'chat', layout: 'chat', load: chatScreen },
  { path: 'local-chat', layout: 'local-chat', load: chatScreen },
  {
    path: 'settings',
    layout: 'settings',
    load: async () => (await import('@/features/settings/settings-home-screen')).SettingsHomeScreen,
  },
  {
    path: 'settings/decoration',
    layout: 'settings',
    load: async () => (await import('@/features/settings/decoration-screen')).DecorationScreen,
  },
  {
    path: 'settings/notifications',
    layout: 'settings',
    load: async () =>
      (await import('@/features/settings/notifications-screen')).NotificationsScreen,
  },
  { path: 'settings/integrations', layout: 'main', load: null },
  { path: 'settings/integrations/mcp', layout: 'main', load: null },
];
