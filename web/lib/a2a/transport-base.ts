// What both of our protocol bindings share: push notifications, which this client never
// configures, and the factory the library's client picks a binding from.
import type { TaskPushNotificationConfig } from '@a2a-js/sdk';
import type { Transport, TransportFactory } from '@a2a-js/sdk/client';

const NOT_USED = 'Push notifications are not used by this client';

/** The push-notification operations of a binding, refused: the client never sets them up. */
/** One event of a binding's reply stream, as the client library's transports yield it. */
export type StreamEvent =
  Awaited<ReturnType<Transport['sendMessageStream']>['next']> extends infer R
    ? R extends { done?: false; value: infer V }
      ? V
      : never
    : never;
/** The answer of a binding's blocking send. */
export type SendResult = Awaited<ReturnType<Transport['sendMessage']>>;

export abstract class BindingWithoutPushNotifications {
  setTaskPushNotificationConfig(): Promise<TaskPushNotificationConfig> {
    return Promise.reject(new Error(NOT_USED));
  }

  getTaskPushNotificationConfig(): Promise<TaskPushNotificationConfig> {
    return Promise.reject(new Error(NOT_USED));
  }

  listTaskPushNotificationConfig(): Promise<TaskPushNotificationConfig[]> {
    return Promise.reject(new Error(NOT_USED));
  }

  deleteTaskPushNotificationConfig(): Promise<void> {
    return Promise.reject(new Error(NOT_USED));
  }
}

/** A factory for the library's client: one binding per endpoint. */
export function bindingFactory(
  protocolName: string,
  create: (endpoint: string) => Transport,
): TransportFactory {
  return { protocolName, create: (endpoint) => Promise.resolve(create(endpoint)) };
}
