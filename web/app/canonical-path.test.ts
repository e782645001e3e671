import { describe, expect, it } from 'vitest';
import { canonicalPath } from './canonical-path';

describe('canonical route path', () => {
  it.each([
    ['/index.html', '/'],
    ['/', '/'],
    ['/settings.html', '/settings'],
    ['/settings/decoration.html', '/settings/decoration'],
    ['/settings/index.html', '/settings/'],
    ['/404.html', '/404'],
    ['/chat', '/chat'],
    ['/no/such/page', '/no/such/page'],
  ])('%s → %s', (pathname, route) => {
    expect(canonicalPath(pathname)).toBe(route);
  });
});
