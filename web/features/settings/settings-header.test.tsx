// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { Outlet, Route } from 'react-router';
import { describe, expect, it } from 'vitest';
import { useSidebarLayout } from '@/components/sidebar-layout';
import { useSettingsLayout } from './settings-layout-context';
import { forwardEnabledAfter, SettingsFrame, settingsTitleKey } from './settings-header';
import { renderSettings } from './testing/settings-harness';

const frame = (
  <Route
    element={
      <SettingsFrame>
        <Outlet />
      </SettingsFrame>
    }
  >
    <Route path="/settings" element={<p>home</p>} />
    <Route path="/settings/decoration" element={<p>decoration</p>} />
    <Route path="/settings/other" element={<p>other</p>} />
  </Route>
);

const forward = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Forward' });
const back = () => screen.getByRole('button', { name: 'Back' });
const title = () => document.querySelector('[data-settings-title]')?.textContent ?? null;

describe('settings header', () => {
  it.each([
    ['/settings', 'settings.title'],
    ['/settings/decoration', 'settings.items.decoration'],
    ['/settings/notifications', 'settings.items.notifications'],
    ['/settings/integrations', 'settings.items.integrations.label'],
    ['/settings/report-problem', 'settings.items.reportProblem'],
    ['/settings/other', undefined],
    ['/settings/', undefined],
    ['/toString', undefined],
  ])('titles %s by %s', (path, key) => {
    expect(settingsTitleKey(path)).toBe(key);
  });

  it('enables forward only after a back step taken in the layout', () => {
    expect(forwardEnabledAfter('back')).toBe(true);
    expect(forwardEnabledAfter('forward')).toBe(false);

    const view = renderSettings({
      path: '/settings/decoration',
      history: ['/settings'],
      routes: frame,
    });
    expect(title()).toBe('Decoration');
    // Arrival: a forward entry may exist in the history, but no back step was taken here.
    expect(forward()).toHaveProperty('disabled', true);

    act(() => fireEvent.click(back()));
    expect(view.pathNow()).toBe('/settings');
    expect(title()).toBe('Settings');
    expect(forward()).toHaveProperty('disabled', false);

    act(() => fireEvent.click(forward()));
    expect(view.pathNow()).toBe('/settings/decoration');
    expect(forward()).toHaveProperty('disabled', true);
  });

  it('shows no title on an unknown settings path, and the title a screen sets over the path', () => {
    function Titled() {
      const { setTitle } = useSettingsLayout();
      return (
        <button type="button" onClick={() => setTitle('MCP')}>
          set
        </button>
      );
    }
    renderSettings({
      path: '/settings/other',
      routes: (
        <Route
          element={
            <SettingsFrame>
              <Outlet />
            </SettingsFrame>
          }
        >
          <Route path="/settings/other" element={<Titled />} />
        </Route>
      ),
    });
    expect(title()).toBeNull();
    act(() => fireEvent.click(screen.getByText('set')));
    expect(title()).toBe('MCP');
  });

  it('offers the sidebar expand button only while the sidebar is collapsed', () => {
    function Collapse() {
      const { setSidebarExpanded } = useSidebarLayout();
      return (
        <button type="button" onClick={() => setSidebarExpanded(false)}>
          collapse
        </button>
      );
    }
    renderSettings({
      path: '/settings',
      routes: (
        <Route
          element={
            <SettingsFrame>
              <Outlet />
            </SettingsFrame>
          }
        >
          <Route path="/settings" element={<Collapse />} />
        </Route>
      ),
    });
    expect(screen.queryByRole('button', { name: 'Show sidebar' })).toBeNull();
    act(() => fireEvent.click(screen.getByText('collapse')));
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Show sidebar' })));
    expect(screen.queryByRole('button', { name: 'Show sidebar' })).toBeNull();
  });
});
