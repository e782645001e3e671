// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route } from 'react-router';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { APP_STORE_FILE } from '@/lib/bridge';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { appStorePreferences, setPreferenceStorage } from '@/lib/prefs';
import { NotificationsScreen } from './notifications-screen';
import { renderSettings } from './testing/settings-harness';

let shell: FakeShell;
beforeAll(() => {
  shell = installFakeShell();
  setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
});
afterAll(() => shell.remove());

const checked = (name: string) => screen.getByRole('switch', { name }).getAttribute('aria-checked');

it('shows the three switches at their defaults and keeps each change as a preference', async () => {
  renderSettings({
    routes: <Route path="/settings" element={<NotificationsScreen />} />,
  });
  await waitFor(() => expect(shell.commands()).toContain('store.get'));
  expect(checked('New messages')).toBe('true');
  expect(checked('System notifications')).toBe('false');
  expect(checked('Errors and warnings')).toBe('true');

  act(() => fireEvent.click(screen.getByRole('switch', { name: 'System notifications' })));
  act(() => fireEvent.click(screen.getByRole('switch', { name: 'New messages' })));
  const stored = (key: string) => shell.files.get(APP_STORE_FILE)?.get(key);
  await waitFor(() => expect(stored('@orlune/notify-system')).toBe('true'));
  await waitFor(() => expect(stored('@orlune/notify-new-message')).toBe('false'));
  await waitFor(() => expect(checked('System notifications')).toBe('true'));
  expect(checked('New messages')).toBe('false');
});
