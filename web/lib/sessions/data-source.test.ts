import { describe, expect, it } from 'vitest';
import { createSessionDataSource, withAgent } from './data-source';
import { defaultChatSettings, type ChatRecord } from './records';
import { createSessionService } from './session-service';
import { RestClientFactory } from '../rest';

/** A console API whose session service answers 200 without a session, which cannot be staged. */
function answeringWithout() {
  const factory = new RestClientFactory({});
  factory.setCustomConfig({
    adapter: async (config) =>
      ({ data: {}, status: 200, statusText: 'OK', headers: {}, config, request: {} }) as never,
  });
  return createSessionService({
    client: factory.createInstance({ baseURL: 'https://console.invalid/u-api/ai-agents/v1' }),
    readProjectId: async () => 'project',
  });
}

const chat: ChatRecord = {
  id: 'c',
  name: 'n',
  agentId: 'a',
  publicUrl: 'https://old.example',
  updatedTime: '',
  messages: [],
  chatSettings: defaultChatSettings(),
};

describe('the session data source', () => {
  it('fails with "Failed to create session" and finds nothing when no session comes back', async () => {
    const source = createSessionDataSource(answeringWithout(), async () => 't');
    await expect(
      source.addChat({ agentId: 'a', name: 'n', publicUrl: 'https://agent.example' }),
    ).rejects.toThrow('Failed to create session');
    await expect(source.getChatById('c')).resolves.toBeUndefined();
  });

  it.each([
    [
      'takes the agent’s current URL',
      { publicUrl: ' https://new.example ', name: 'Bot' },
      'https://new.example',
      'Bot',
    ],
    [
      'keeps its own URL for a blank one',
      { publicUrl: '  ', name: '' },
      'https://old.example',
      undefined,
    ],
  ])('an opened chat %s', (_case, agent, url, icon) => {
    const opened = withAgent(chat, agent);
    expect([opened.publicUrl, opened.agentNameForIcon]).toEqual([url, icon]);
  });
});
