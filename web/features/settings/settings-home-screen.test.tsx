// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route } from 'react-router';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { AUTH_SESSION_QUERY_KEY, LOGOUT_ACTION_KEY, type AuthSession } from '@/lib/auth';
import { APP_STORE_FILE } from '@/lib/bridge';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { appStorePreferences, setPreferenceStorage } from '@/lib/prefs';
import { createQueryClient } from '@/lib/query/query-client';
import { SettingsHomeScreen } from './settings-home-screen';
import { renderSettings } from './testing/settings-harness';

let shell: FakeShell;

// One shell for the file: the page keeps its store handle, as a real page does.
beforeAll(() => {
  shell = installFakeShell();
  setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
});

beforeEach(() => {
  shell.calls.length = 0;
  shell.files.forEach((entries) => entries.clear());
  shell.answer('dialog.ask', () => false);
});

afterAll(() => shell.remove());

function home() {
  const queryClient = createQueryClient();
  const session: AuthSession = {
    isAuthenticated: true,
    profile: { given_name: 'Demo', family_name: 'User' },
    tokenData: null,
  };
  queryClient.setQueryData([AUTH_SESSION_QUERY_KEY], session);
  return renderSettings({
    queryClient,
    routes: (
      <>
        <Route path="/settings" element={<SettingsHomeScreen />} />
        <Route path="/settings/decoration" element={<p>decoration page</p>} />
        <Route path="/settings/notifications" element={<p>notifications page</p>} />
      </>
    ),
  });
}

const haptics = () => shell.calls.filter((call) => call.cmd === 'haptic_feedback').length;
const stored = (key: string) => shell.files.get(APP_STORE_FILE)?.get(key);
const toggle = (name: string) => screen.getByRole('switch', { name });

describe('settings home', () => {
  it('lists the keyboard shortcuts with their keys', () => {
    const view = home();
    const keys = (id: string) =>
      view.container.querySelector(`[data-shortcut-keys="${id}"]`)?.textContent;
    expect(screen.getByRole('heading', { name: 'Keyboard shortcuts' })).toBeTruthy();
    expect(
      [...view.container.querySelectorAll('[data-settings-row^="shortcut-"]')].map(
        (row) => row.textContent,
      ),
    ).toEqual([
      'New chat with this agentCtrlN',
      'Search chatsCtrlK',
      'SettingsCtrl,',
      'Go to the message field/',
      'Stop the replyEsc',
    ]);
    expect(keys('stopReply')).toBe('Esc');
  });

  it('shows the profile, the switches at their defaults and the notifications row', async () => {
    const view = home();
    expect(screen.getByRole('button', { name: 'Demo User — open settings' }).textContent).toBe(
      'Demo User',
    );
    expect(toggle('Tactile feedback').getAttribute('aria-checked')).toBe('true');
    expect(toggle('Spelling').getAttribute('aria-checked')).toBe('true');
    const more = view.container.querySelector<HTMLElement>('[data-settings-group="more"]');
    expect(more?.style.display).not.toBe('none');
    expect(more?.textContent).toBe('Notifications');

    act(() => fireEvent.click(screen.getByText('Decoration')));
    await waitFor(() => expect(view.pathNow()).toBe('/settings/decoration'));
  });

  it('opens the notification settings from their row, a button', async () => {
    const view = home();
    const row = screen.getByRole('button', { name: 'Notifications' });
    act(() => fireEvent.click(row));
    await waitFor(() => expect(view.pathNow()).toBe('/settings/notifications'));
  });

  it('pulses after the tactile switch only when it was turned on', async () => {
    home();
    await waitFor(() => expect(shell.commands()).toContain('store.get'));

    act(() => fireEvent.click(toggle('Tactile feedback')));
    await waitFor(() => expect(stored('@orlune/tactile-feedback')).toBe('false'));
    await waitFor(() =>
      expect(toggle('Tactile feedback').getAttribute('aria-checked')).toBe('false'),
    );
    expect(haptics()).toBe(0);

    act(() => fireEvent.click(toggle('Tactile feedback')));
    await waitFor(() => expect(haptics()).toBe(1));
    expect(stored('@orlune/tactile-feedback')).toBe('true');
  });

  it('pulses after the spell-check switch by the tactile setting shown before the change', async () => {
    home();
    act(() => fireEvent.click(toggle('Spelling')));
    await waitFor(() => expect(haptics()).toBe(1));
    expect(stored('@orlune/spell-check')).toBe('false');

    act(() => fireEvent.click(toggle('Tactile feedback')));
    await waitFor(() => expect(stored('@orlune/tactile-feedback')).toBe('false'));
    await waitFor(() =>
      expect(toggle('Tactile feedback').getAttribute('aria-checked')).toBe('false'),
    );
    act(() => fireEvent.click(toggle('Spelling')));
    await waitFor(() => expect(stored('@orlune/spell-check')).toBe('true'));
    expect(haptics()).toBe(1);
  });

  it('asks before signing out and does nothing on no', async () => {
    const view = home();
    act(() => fireEvent.click(screen.getByText('Logout')));
    await waitFor(() => expect(shell.commands()).toContain('dialog.ask'));
    expect(shell.calls.find((call) => call.cmd === 'dialog.ask')?.args).toEqual({
      title: 'Log out?',
      message: "You'll be signed out of Velcor and returned to the login screen.",
      kind: 'warning',
      okLabel: 'Logout',
      cancelLabel: 'Cancel',
    });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(shell.commands().filter((cmd) => cmd.startsWith('store.delete'))).toEqual([]);
    expect(view.pathNow()).toBe('/settings');
    expect(window.location.pathname).toBe('/');
  });

  it('signs out on yes through the "ORLUNE_LOGOUT" action', async () => {
    shell.answer('dialog.ask', () => true);
    const view = home();
    act(() => fireEvent.click(screen.getByText('Logout')));
    await waitFor(() =>
      expect(
        view.queryClient.getMutationCache().findAll({ mutationKey: [LOGOUT_ACTION_KEY] }),
      ).toHaveLength(1),
    );
    expect(LOGOUT_ACTION_KEY).toBe('ORLUNE_LOGOUT');
  });
});
