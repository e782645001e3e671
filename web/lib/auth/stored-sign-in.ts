// Whether a sign-in is kept, read without the sign-in library, so the start can fetch the code
// of the screen the user will meet before the sign-in client has started.
import { isInsideShell } from '../bridge';
import { appStoreTokenPersistence, browserStorage, webStorageTokenPersistence } from './storage';

/** True when a token record is kept (it may still need a refresh); an unreadable one is none. */
export async function hasStoredSignIn(): Promise<boolean> {
  try {
    const persistence = isInsideShell()
      ? appStoreTokenPersistence()
      : webStorageTokenPersistence(browserStorage('localStorage'));
    return (await persistence.load()) !== null;
  } catch {
    return false;
  }
}
