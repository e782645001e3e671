// A signed-in user of the sandbox platform for tests of what needs a bearer token: the real
// identity service's sign-in, with the system browser played by `browse`.
import { AuthClient } from '../auth-client';
import { InMemorySignInStateStore } from '../storage';
import { MemoryStorage } from './fake-identity';
import { browse, type Sandbox } from './sandbox';

const REDIRECT_URI = 'http://localhost:8877/callback';

/** Signs in to the sandbox's identity service and answers the access token. */
export async function signInToSandbox(sandbox: Sandbox): Promise<string> {
  const auth = new AuthClient(
    {
      authority: `${sandbox.origin}/auth/system/openid`,
      clientId: 'orlune',
      redirectUri: REDIRECT_URI,
      scope: 'openid profile',
    },
    {
      tokenPersistence: { load: async () => null, save: async () => undefined },
      signInStateStorage: new InMemorySignInStateStore(),
      redirectUri: REDIRECT_URI,
      sessionStorage: new MemoryStorage(),
    },
  );
  const { authorizationUrl } = await auth.prepareLogin();
  await auth.completeLogin(await browse(sandbox, authorizationUrl, REDIRECT_URI));
  return auth.getAccessToken() ?? '';
}
