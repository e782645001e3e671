import { invoke, isInsideShell, listenQuietly } from '../bridge';
import { loadNotificationSettings, type NotificationKind } from '../prefs';

/** The shell's limits on what a notification carries; longer texts are shortened here. */
export const NOTIFICATION_TITLE_MAX = 200;
export const NOTIFICATION_BODY_MAX = 1000;

export interface DesktopNotification {
  kind: NotificationKind;
  /** Names the notification: a newer one with the same id replaces it. */
  id: string;
  title: string;
  body: string;
  /** The page a click on it opens, a path of this application ("/chat?agentId=…"). */
  route: string;
}

export const NOTIFICATION_ACTIVATED_EVENT = 'notification-activated';

/** Where the user is looking now: the page's route, when its window has the focus. */
export interface Attention {
  focused: boolean;
  route: string;
}

export function currentAttention(): Attention {
  return {
    focused: typeof document !== 'undefined' && document.hasFocus(),
    route: typeof location === 'undefined' ? '' : location.pathname + location.search,
  };
}

/** A route compared by path and query parameters, whatever their order. */
function sameRoute(a: string, b: string): boolean {
  const left = new URL(a, 'orlune-app://localhost');
  const right = new URL(b, 'orlune-app://localhost');
  left.searchParams.sort();
  right.searchParams.sort();
  return left.pathname === right.pathname && left.search === right.search;
}

/** Cuts a text to `max` characters (not UTF-16 units), ending it with "…" when cut. */
export function shorten(text: string, max: number): string {
  const characters = Array.from(text.replace(/\s+/g, ' ').trim());
  return characters.length <= max
    ? characters.join('')
    : `${characters.slice(0, max - 1).join('')}…`;
}

/**
 * Sends a desktop notification through the shell unless the user is looking at its page, or has
 * turned its kind off. Resolves true when it was sent. Outside the shell, and when the shell
 * refuses, nothing is shown (the refusal goes to the console).
 */
export async function notifyDesktop(
  notification: DesktopNotification,
  attention: Attention = currentAttention(),
): Promise<boolean> {
  if (!isInsideShell()) return false;
  if (attention.focused && sameRoute(attention.route, notification.route)) return false;
  const settings = await loadNotificationSettings();
  if (!settings[notification.kind]) return false;
  try {
    await invoke('send_notification', {
      id: notification.id,
      title: shorten(notification.title, NOTIFICATION_TITLE_MAX) || '…',
      body: shorten(notification.body, NOTIFICATION_BODY_MAX),
      route: notification.route,
    });
    return true;
  } catch (error) {
    console.error('[Notifications] send failed:', error);
    return false;
  }
}

/** Takes back a notification that is no longer news; failures are ignored. */
export async function withdrawDesktopNotification(id: string): Promise<void> {
  if (!isInsideShell()) return;
  await invoke('withdraw_notification', { id }).catch(() => {});
}

/**
 * Calls `open` with the route of each notification the user clicks (the shell has already
 * brought the window back). Routes that are not this application's paths are ignored.
 */
export function onNotificationActivated(open: (route: string) => void): Promise<() => void> {
  return listenQuietly<unknown>(NOTIFICATION_ACTIVATED_EVENT, (payload) => {
    const route =
      typeof payload === 'object' && payload !== null && 'route' in payload
        ? (payload as { route: unknown }).route
        : undefined;
    if (typeof route === 'string' && route.startsWith('/') && !route.startsWith('//')) {
      open(route);
    }
  });
}

/** The id of a chat's notification: one per chat, so a newer reply replaces the older notice. */
export function chatNotificationId(chatId: string): string {
  return `chat:${chatId.replace(/[^A-Za-z0-9._:-]/g, '_')}`.slice(0, 64);
}

export function agentNotificationId(agentId: string): string {
  return `agent:${agentId.replace(/[^A-Za-z0-9._:-]/g, '_')}`.slice(0, 64);
}
