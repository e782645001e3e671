// The REST client through the shell's HTTP facility against the sandbox console API. The facility
// is played by a stand-in that sends each request for real, as the shell does, so the console
// API's own rules (bearer token, Origin of changing requests) judge what the client sends.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { AuthClient } from '../auth/auth-client';
import { InMemorySignInStateStore } from '../auth/storage';
import { MemoryStorage } from '../auth/testing/fake-identity';
import { browse, startSandbox, type Sandbox } from '../auth/testing/sandbox';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { shellRestConfig } from './clients';
import { fetchProjectContext, projectPath } from './project-context';
import { serializeQuery } from './query';
import { forwardHttp } from './testing/forward-http';
import { RestClientFactory } from './rest-client';
import type { RestClientError } from './rest-client-error';

const REDIRECT_URI = 'http://localhost:8877/callback';

let sandbox: Sandbox;
let shell: FakeShell;
let accessToken: string;

beforeAll(async () => {
  sandbox = await startSandbox();
  vi.stubGlobal('fetch', sandbox.fetch);
  let stored: string | null = null;
  const auth = new AuthClient(
    {
      authority: `${sandbox.origin}/auth/system/openid`,
      clientId: 'orlune',
      redirectUri: REDIRECT_URI,
      scope: 'openid profile',
    },
    {
      tokenPersistence: {
        load: async () => null,
        save: async (record) => void (stored = record ? 'saved' : null),
      },
      signInStateStorage: new InMemorySignInStateStore(),
      redirectUri: REDIRECT_URI,
      sessionStorage: new MemoryStorage(),
    },
  );
  const { authorizationUrl } = await auth.prepareLogin();
  await auth.completeLogin(await browse(sandbox, authorizationUrl, REDIRECT_URI));
  accessToken = auth.getAccessToken() ?? '';
  expect(stored).toBe('saved');
  shell = installFakeShell();
  forwardHttp(shell, sandbox);
}, 60_000);

afterAll(async () => {
  shell?.remove();
  vi.unstubAllGlobals();
  await sandbox?.stop();
});

function clients() {
  const factory = new RestClientFactory({
    authorization: { getToken: async () => accessToken, refreshToken: async () => accessToken },
    serializeParams: serializeQuery,
  });
  factory.setCustomConfig(shellRestConfig);
  return {
    bff: factory.createInstance({ baseURL: `${sandbox.origin}/u-api/bff-console/v1` }),
    agents: factory.createInstance({ baseURL: `${sandbox.origin}/u-api/ai-agents/v1` }),
  };
}

describe('against the sandbox console API', () => {
  it('reads the project of the home page with the bearer token', async () => {
    await expect(fetchProjectContext(clients().bff)).resolves.toMatchObject({
      lastProjectId: '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17',
    });
  });

  it('lists the agents of the project, then deletes with the API’s own Origin', async () => {
    const { bff, agents } = clients();
    const { lastProjectId } = await fetchProjectContext(bff);
    const list = await agents.get({
      url: projectPath('getUserAgents', lastProjectId, '/agents'),
      params: { offset: 0, limit: 12 },
    });
    expect(list.status).toBe(200);
    // A changing request from another origin answers 403; this one reaches the record check.
    const failure = (await agents
      .delete({ url: projectPath('deleteAgent', lastProjectId, '/agents/no-such-agent') })
      .catch((error: unknown) => error)) as RestClientError;
    expect([failure.status, failure.message]).toEqual([404, 'Request failed with status 404']);
  });

  it('fails without a token as the API answers', async () => {
    accessToken = '';
    const factory = new RestClientFactory({ serializeParams: serializeQuery });
    factory.setCustomConfig(shellRestConfig);
    const bff = factory.createInstance({ baseURL: `${sandbox.origin}/u-api/bff-console/v1` });
    await expect(bff.get({ url: '/me/home-page' })).rejects.toMatchObject({
      status: 401,
      code: '401',
    });
  });
});
