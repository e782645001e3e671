// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { Route } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { AUTH_SESSION_QUERY_KEY, type AuthSession } from '@/lib/auth';
import { createQueryClient } from '@/lib/query/query-client';
import { profileName } from './profile-claims';
import { ProfileEntry } from './profile-entry';
import { renderSettings } from './testing/settings-harness';

describe('profile name', () => {
  it.each([
    [{ given_name: 'Anna', family_name: 'Petrova', email: 'a@x.test' }, 'Anna Petrova'],
    [{ given_name: 'Anna', email: 'a@x.test' }, 'Anna'],
    [{ family_name: 'Petrova', email: 'a@x.test' }, 'Petrova'],
    [{ given_name: '  ', family_name: '', email: 'a@x.test' }, 'a@x.test'],
    [{ given_name: 42, email: 'a@x.test' }, 'a@x.test'],
    [{ name: 'Only Name' }, ''],
    [{}, ''],
    [null, ''],
  ])('of %j is %j', (profile, name) => {
    expect(profileName(profile)).toBe(name);
  });
});

function sessionWith(profile: Record<string, unknown> | null) {
  const queryClient = createQueryClient();
  const session: AuthSession = { isAuthenticated: true, profile, tokenData: null };
  queryClient.setQueryData([AUTH_SESSION_QUERY_KEY], session);
  return queryClient;
}

const entry = () => document.querySelector<HTMLElement>('[data-profile-entry="p"]');

describe('profile entry', () => {
  it('is a skeleton while the session loads', () => {
    const queryClient = createQueryClient();
    // A session that never arrives keeps the entry loading.
    queryClient.setQueryDefaults([AUTH_SESSION_QUERY_KEY], {
      queryFn: () => new Promise<AuthSession>(() => {}),
    });
    renderSettings({
      queryClient,
      routes: <Route path="/settings" element={<ProfileEntry id="p" />} />,
    });
    expect(entry()?.dataset.state).toBe('loading');
    expect(entry()?.querySelector('[data-skeleton]')).not.toBeNull();
  });

  it('shows the e-mail without names and the User icon without a picture', () => {
    renderSettings({
      queryClient: sessionWith({ email: 'demo@orlune.test', name: 'Demo' }),
      routes: <Route path="/settings" element={<ProfileEntry id="p" />} />,
    });
    // The name read out begins with the text shown.
    const button = screen.getByRole('button', { name: 'demo@orlune.test — open settings' });
    expect(button.textContent).toBe('demo@orlune.test');
    expect(button.querySelector('[data-icon="User"]')).not.toBeNull();
    expect(button.querySelector('img')).toBeNull();
  });

  it('replaces a picture that fails to load by the User icon for good', () => {
    renderSettings({
      queryClient: sessionWith({
        given_name: 'Demo',
        picture: 'https://pictures.test/me.png',
        name: 'Demo U',
      }),
      routes: <Route path="/settings" element={<ProfileEntry id="p" />} />,
    });
    const picture = entry()?.querySelector('img');
    expect(picture?.getAttribute('alt')).toBe('Demo U');
    expect(picture?.getAttribute('width')).toBe('32');
    act(() => fireEvent.error(picture as HTMLImageElement));
    expect(entry()?.querySelector('img')).toBeNull();
    expect(entry()?.querySelector('[data-icon="User"]')).not.toBeNull();
  });

  it('takes the given background only while selected, and runs its action', () => {
    const press = vi.fn();
    const view = renderSettings({
      queryClient: sessionWith({ given_name: 'Demo' }),
      routes: (
        <Route
          path="/settings"
          element={
            <>
              <ProfileEntry id="p" selected background="rgb(1, 2, 3)" onPress={press} />
              <ProfileEntry id="q" />
            </>
          }
        />
      ),
    });
    // The row's style sheet fills a selected row with its selection colour.
    expect(entry()?.dataset.selected).toBe('true');
    expect(entry()?.style.getPropertyValue('--orlune-row-selected')).toBe('rgb(1, 2, 3)');
    const other = view.container.querySelector<HTMLElement>('[data-profile-entry="q"]');
    expect(other?.dataset.selected).toBeUndefined();
    act(() => fireEvent.click(entry() as HTMLElement));
    expect(press).toHaveBeenCalledTimes(1);
  });
});
