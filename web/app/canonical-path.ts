import { useMemo } from 'react';
import { useLocation, type Location } from 'react-router';

/**
 * The route path of an address that names an exported page file: the main
 * window opens "/index.html", which is the route "/"; "/settings.html" is "/settings".
 */
export function canonicalPath(pathname: string): string {
  if (pathname === '/index.html' || pathname.endsWith('/index.html')) {
    return pathname.slice(0, -'index.html'.length) || '/';
  }
  if (pathname.endsWith('.html')) {
    return pathname.slice(0, -'.html'.length) || '/';
  }
  return pathname;
}

/**
 * The current location with its route path. The address itself stays as it is:
 * inside the shell a page may not move its history entry to another path.
 */
export function useRouteLocation(): Location {
  const location = useLocation();
  return useMemo(() => ({ ...location, pathname: canonicalPath(location.pathname) }), [location]);
}
