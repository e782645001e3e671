// @vitest-environment jsdom
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { APP_STORE_FILE } from '../bridge';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { appStorePreferences, NOTIFICATION_PREFERENCE_KEYS, setPreferenceStorage } from '../prefs';
import {
  chatNotificationId,
  notifyDesktop,
  onNotificationActivated,
  type DesktopNotification,
} from './desktop-notifications';

let shell: FakeShell;

beforeAll(() => {
  shell = installFakeShell();
  setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
});
beforeEach(() => {
  shell.calls.length = 0;
  shell.files.forEach((entries) => entries.clear());
});
afterAll(() => shell.remove());

const reply: DesktopNotification = {
  kind: 'newMessage',
  id: chatNotificationId('c7'),
  title: 'Reply in chat "Plans"',
  body: 'Here   is\nthe answer',
  route: '/chat?agentId=a1&chatId=c7',
};
const sent = () => shell.calls.filter((call) => call.cmd === 'send_notification');
const away = { focused: false, route: '/chat?agentId=a1&chatId=c7' };

describe('desktop notifications', () => {
  it('sends the notice with its texts on one line when the user looks elsewhere', async () => {
    await expect(notifyDesktop(reply, away)).resolves.toBe(true);
    expect(sent()).toEqual([
      {
        cmd: 'send_notification',
        args: {
          id: 'chat:c7',
          title: 'Reply in chat "Plans"',
          body: 'Here is the answer',
          route: '/chat?agentId=a1&chatId=c7',
        },
      },
    ]);
  });

  it.each([
    [
      'the same chat with the window focused',
      { focused: true, route: '/chat?chatId=c7&agentId=a1' },
      true,
    ],
    [
      'another chat with the window focused',
      { focused: true, route: '/chat?agentId=a1&chatId=c8' },
      false,
    ],
    ['the same chat in a window without focus', away, false],
  ])('looking at %s: sent only when not in front', async (_, attention, silent) => {
    await notifyDesktop(reply, attention);
    expect(sent()).toHaveLength(silent ? 0 : 1);
  });

  it('follows the switches: new messages and errors on by default, system notices off', async () => {
    await notifyDesktop({ ...reply, kind: 'system' }, away);
    await notifyDesktop({ ...reply, kind: 'errorsAndWarnings' }, away);
    expect(sent()).toHaveLength(1);
    shell.files.get(APP_STORE_FILE)?.set(NOTIFICATION_PREFERENCE_KEYS.newMessage, 'false');
    shell.files.get(APP_STORE_FILE)?.set(NOTIFICATION_PREFERENCE_KEYS.system, 'true');
    await notifyDesktop(reply, away);
    await notifyDesktop({ ...reply, kind: 'system' }, away);
    expect(sent().map((call) => call.args.id)).toEqual(['chat:c7', 'chat:c7']);
    expect(sent()).toHaveLength(2);
  });

  it('shortens texts to the shell limits by characters and survives a refusal', async () => {
    await notifyDesktop({ ...reply, title: 'ж'.repeat(300), body: '😀'.repeat(1200) }, away);
    const [call] = sent();
    expect(Array.from(String(call?.args.title))).toHaveLength(200);
    expect(Array.from(String(call?.args.body))).toHaveLength(1000);
    shell.failNext('send_notification', 'Invalid notification route');
    await expect(notifyDesktop(reply, away)).resolves.toBe(false);
  });

  it('opens only in-app routes of clicked notifications', async () => {
    const opened: string[] = [];
    const stop = await onNotificationActivated((route) => opened.push(route));
    for (const payload of [
      { route: '/chat?agentId=a1&chatId=c7' },
      { route: '//evil' },
      'x',
      null,
    ]) {
      shell.emit('notification-activated', payload);
    }
    stop();
    expect(opened).toEqual(['/chat?agentId=a1&chatId=c7']);
  });
});
