// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export { authEn, authRu } from './translations';
export { AuthGate } from './auth-gate';
export { DeepLinkReturn } from './deep-link-return';
export { authSessionQuery, invalidateAuthSession, useAuthSession } from './auth-session-query';
export { signOut, useSignOut } from './sign-out';
