// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SettingsLayoutProvider, useSettingsLayout } from './settings-layout-context';

describe('settings layout', () => {
  it('keeps the header title its screens set', () => {
    const { result } = renderHook(() => useSettingsLayout(), { wrapper: SettingsLayoutProvider });
    expect(result.current.title).toBeUndefined();
    act(() => result.current.setTitle('MCP'));
    expect(result.current.title).toBe('MCP');
  });

  it('fails outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSettingsLayout())).toThrow(
      'useSettingsLayout must be used within SettingsLayoutProvider',
    );
    vi.restoreAllMocks();
  });
});
