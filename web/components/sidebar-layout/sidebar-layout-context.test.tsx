// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SidebarLayoutProvider, useSidebarLayout } from './sidebar-layout-context';

describe('sidebar layout', () => {
  it('starts open, toggles, and ignores a value that is not a flag', () => {
    const { result } = renderHook(() => useSidebarLayout(), { wrapper: SidebarLayoutProvider });
    expect(result.current.sidebarExpanded).toBe(true);
    act(() => result.current.toggleSidebar());
    expect(result.current.sidebarExpanded).toBe(false);
    act(() => result.current.setSidebarExpanded('yes' as unknown as boolean));
    expect(result.current.sidebarExpanded).toBe(false);
    act(() => result.current.setSidebarExpanded(true));
    expect(result.current.sidebarExpanded).toBe(true);
  });

  it('fails outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSidebarLayout())).toThrow(
      'useSidebarLayout must be used within SidebarLayoutProvider',
    );
    vi.restoreAllMocks();
  });
});
