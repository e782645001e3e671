// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPageHistory } from './page-history';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('page history', () => {
  it('replaces the entry in place where the page may move it', () => {
    const history = createPageHistory();
    history.replace('/login?error=denied');
    expect(window.location.pathname + window.location.search).toBe('/login?error=denied');
  });

  it('loads the address as a full page where the history entry may not change path', () => {
    const history = createPageHistory();
    vi.spyOn(window.history, 'replaceState').mockImplementation(() => {
      throw new DOMException('Blocked attempt to use history.replaceState()', 'SecurityError');
    });
    const replace = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, replace });

    history.replace('/login?error=x%20y');
    expect(replace).toHaveBeenCalledWith('/login?error=x%20y');
  });
});
