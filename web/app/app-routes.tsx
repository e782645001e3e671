import { Route, Routes } from 'react-router';
import { NotFoundView } from '../components/not-found-view';
import { AuthLayout } from './(auth)/auth-layout';
import { useRouteLocation } from './canonical-path';
import { MainLayout } from './(main)/main-layout';
import { lazyScreen, type LazyScreen } from './lazy-screen';

const LoginPage = lazyScreen(async () => (await import('./(auth)/login/page')).LoginPage);
const OAuthReturnPage = lazyScreen(
  async () => (await import('./(auth)/oauth-return/page')).OAuthReturnPage,
);
const CataloguePage = lazyScreen(async () => (await import('./(main)/page')).CataloguePage);
const ChatLayout = lazyScreen(async () => (await import('./(main)/chat/chat-layout')).ChatLayout);
const ChatPage = lazyScreen(async () => (await import('./(main)/chat/page')).ChatPage);
const LocalAgentChatShell = lazyScreen(
  async () => (await import('./(main)/local-chat/local-agent-chat-shell')).LocalAgentChatShell,
);
const SettingsLayout = lazyScreen(
  async () => (await import('./(main)/settings/settings-layout')).SettingsLayout,
);
const SettingsHomePage = lazyScreen(
  async () => (await import('./(main)/settings/page')).SettingsHomePage,
);
const DecorationPage = lazyScreen(
  async () => (await import('./(main)/settings/decoration/page')).DecorationPage,
);
const SettingsNotificationPage = lazyScreen(
  async () => (await import('./(main)/settings/notifications/page')).SettingsNotificationPage,
);

// The design-system gallery exists only in development builds; the release export leaves it out.
const GalleryPage = import.meta.env.DEV
  ? lazyScreen(async () => (await import('../components/ui/gallery/gallery-page')).GalleryPage)
  : null;

/** The code each route needs, so a full page load can fetch it while the gates still wait. */
const SCREENS_BY_PATH: Readonly<Record<string, readonly LazyScreen[]>> = {
  '/': [CataloguePage],
  '/login': [LoginPage],
  '/oauth-return': [OAuthReturnPage],
  '/chat': [ChatLayout, ChatPage],
  '/local-chat': [LocalAgentChatShell, ChatPage],
  '/settings': [SettingsLayout, SettingsHomePage],
  '/settings/decoration': [SettingsLayout, DecorationPage],
  '/settings/notifications': [SettingsLayout, SettingsNotificationPage],
};

export function preloadRoute(pathname: string): void {
  for (const screen of SCREENS_BY_PATH[pathname] ?? []) {
    screen.preload().catch(() => {});
  }
}

export function AppRoutes() {
  return (
    <Routes location={useRouteLocation()}>
      <Route element={<AuthLayout />}>
        <Route path="login" element={<LoginPage />} />
        <Route path="oauth-return" element={<OAuthReturnPage />} />
      </Route>
      <Route element={<MainLayout />}>
        <Route index element={<CataloguePage />} />
        <Route element={<ChatLayout />}>
          <Route path="chat" element={<ChatPage />} />
        </Route>
        <Route element={<LocalAgentChatShell />}>
          <Route path="local-chat" element={<ChatPage />} />
        </Route>
        <Route path="settings" element={<SettingsLayout />}>
          <Route index element={<SettingsHomePage />} />
          <Route path="decoration" element={<DecorationPage />} />
          <Route path="notifications" element={<SettingsNotificationPage />} />
        </Route>
        <Route path="settings/integrations" element={<NotFoundView />} />
        <Route path="settings/integrations/mcp" element={<NotFoundView />} />
      </Route>
      {GalleryPage && <Route path="gallery" element={<GalleryPage />} />}
      <Route path="*" element={<NotFoundView />} />
    </Routes>
  );
}
