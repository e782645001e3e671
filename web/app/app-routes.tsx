import type { ComponentType, ReactNode } from 'react';
import { Route, Routes } from 'react-router';
import { NotFoundView } from '@/components/not-found-view';
import { useRouteLocation } from './canonical-path';
import { hasStoredSignIn } from '@/lib/auth/stored-sign-in';
import { FirstScreenMark } from './first-screen';
import { lazyScreen, type LazyScreen } from './lazy-screen';
import { ROUTES, type AppRoute, type LayoutName } from './route-table';

interface LayoutMount {
  /** The layout this one renders inside, or null at the top. */
  parent: LayoutName | null;
  component: ComponentType | LazyScreen;
  /** Asks for what the layout shows first, as a route's `prefetch` does for its screen. */
  prefetch?: () => Promise<void>;
}

// Every layout is fetched with its route's code, so the first script holds only what every page
// needs: a new user's login page never loads the signed-in frame, nor the other way round.
const LAYOUTS: Readonly<Record<LayoutName, LayoutMount>> = {
  auth: {
    parent: null,
    component: lazyScreen(async () => (await import('./layouts/auth-layout')).AuthLayout),
  },
  gate: {
    parent: null,
    component: lazyScreen(async () => (await import('./layouts/gated-layout')).GatedLayout),
  },
  main: {
    parent: 'gate',
    component: lazyScreen(async () => (await import('./layouts/main-layout')).MainLayout),
    prefetch: async () => (await import('@/features/sidebar/sidebar-prefetch')).prefetchSidebar(),
  },
  chat: {
    parent: 'main',
    component: lazyScreen(async () => (await import('./layouts/chat-layout')).ChatLayout),
  },
  'local-chat': {
    parent: 'main',
    component: lazyScreen(
      async () => (await import('./layouts/local-agent-chat-shell')).LocalAgentChatShell,
    ),
  },
  settings: {
    parent: 'main',
    component: lazyScreen(async () => (await import('./layouts/settings-layout')).SettingsLayout),
  },
};

// One lazy component per loader, so routes sharing a screen share its code and its state.
const screens = new Map<NonNullable<AppRoute['load']>, LazyScreen>();
function screenOf(route: AppRoute): LazyScreen | null {
  if (!route.load) {
    return null;
  }
  let screen = screens.get(route.load);
  if (!screen) {
    screen = lazyScreen(route.load);
    screens.set(route.load, screen);
  }
  return screen;
}

function isLazy(component: ComponentType | LazyScreen): component is LazyScreen {
  return 'preload' in component;
}

/** The code a route needs: its lazy layouts, outermost first, and its screen. */
function codeOf(route: AppRoute): LazyScreen[] {
  const code: LazyScreen[] = [];
  for (let layout: LayoutName | null = route.layout; layout; layout = LAYOUTS[layout].parent) {
    const { component } = LAYOUTS[layout];
    if (isLazy(component)) {
      code.unshift(component);
    }
  }
  const screen = screenOf(route);
  return screen ? [...code, screen] : code;
}

function preload(code: LazyScreen[]): void {
  for (const part of code) {
    part.preload().catch(() => {});
  }
}

/** What the route's layouts and screen show first, asked for at once. */
function prefetchData(route: AppRoute): void {
  for (let layout: LayoutName | null = route.layout; layout; layout = LAYOUTS[layout].parent) {
    LAYOUTS[layout].prefetch?.().catch(() => {});
  }
  route.prefetch?.().catch(() => {});
}

function isGated(route: AppRoute): boolean {
  for (let layout: LayoutName | null = route.layout; layout; layout = LAYOUTS[layout].parent) {
    if (layout === 'gate') {
      return true;
    }
  }
  return false;
}

/**
 * Starts fetching the code of the route at this path, so a full page load has it sooner. Behind
 * the gate only the gate's code comes at once: the signed-in frame and screen follow when a kept
 * sign-in is found, with what the screen shows first, and a new user, who is sent to the login
 * page, gets the login page's code instead.
 */
export function preloadRoute(pathname: string): void {
  const route = ROUTES.find(({ path }) => `/${path}` === pathname);
  if (!route) {
    return;
  }
  if (!isGated(route)) {
    preload(codeOf(route));
    return;
  }
  preload(codeOf(route).slice(0, 1));
  const login = ROUTES.find(({ path }) => path === 'login');
  void hasStoredSignIn().then((kept) => {
    const next = kept ? route : login;
    preload(next ? codeOf(next) : []);
    if (kept) prefetchData(route);
  });
}

function routesInside(layout: LayoutName | null): ReactNode[] {
  const layouts = (Object.keys(LAYOUTS) as LayoutName[])
    .filter((name) => LAYOUTS[name].parent === layout)
    .map((name) => {
      const Layout = LAYOUTS[name].component;
      return (
        <Route key={`layout:${name}`} element={<Layout />}>
          {routesInside(name)}
        </Route>
      );
    });
  const pages = ROUTES.filter((route) => route.layout === layout).map((route) => {
    const Screen = screenOf(route);
    const element = (
      <>
        {Screen ? <Screen /> : <NotFoundView />}
        <FirstScreenMark />
      </>
    );
    return route.path === '' ? (
      <Route key="index" index element={element} />
    ) : (
      <Route key={route.path} path={route.path} element={element} />
    );
  });
  return [...layouts, ...pages];
}

// The design-system gallery exists only in development builds; the release export leaves it out.
const GalleryPage = import.meta.env.DEV
  ? lazyScreen(async () => (await import('@/components/ui/gallery/gallery-page')).GalleryPage)
  : null;

const appRoutes = routesInside(null);

export function AppRoutes() {
  return (
    <Routes location={useRouteLocation()}>
      {appRoutes}
      {GalleryPage && <Route path="gallery" element={<GalleryPage />} />}
      <Route
        path="*"
        element={
          <>
            <NotFoundView />
            <FirstScreenMark />
          </>
        }
      />
    </Routes>
  );
}
