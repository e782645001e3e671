// An agent's A2A error object {code, message, data} as an error: the standard A2A codes get the
// client library's named errors, any other code its message with the code and data.
import {
  AuthenticatedExtendedCardNotConfiguredError,
  ContentTypeNotSupportedError,
  InvalidAgentResponseError,
  PushNotificationNotSupportedError,
  TaskNotCancelableError,
  TaskNotFoundError,
  UnsupportedOperationError,
} from '@a2a-js/sdk/client';
import { errorDataText } from './error-data';
import { asString, isObject } from './parts';

/** The error of an A2A error object {code, message, data}. */
export function errorFromWire(error: unknown): Error {
  const object = isObject(error) ? error : {};
  const message = asString(object.message) ?? 'Unknown error';
  switch (object.code) {
    case -32001:
      return new TaskNotFoundError(message);
    case -32002:
      return new TaskNotCancelableError(message);
    case -32003:
      return new PushNotificationNotSupportedError(message);
    case -32004:
      return new UnsupportedOperationError(message);
    case -32005:
      return new ContentTypeNotSupportedError(message);
    case -32006:
      return new InvalidAgentResponseError(message);
    case -32007:
      return new AuthenticatedExtendedCardNotConfiguredError(message);
    default: {
      const code = typeof object.code === 'number' ? object.code : 'none';
      const data = object.data !== undefined ? ` Data: ${errorDataText(object.data)}` : '';
      return new Error(`${message} (Code: ${code})${data}`);
    }
  }
}
