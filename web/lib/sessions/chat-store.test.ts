import { describe, expect, it } from 'vitest';
import { installFakeShell } from '../bridge/testing/fake-shell';
import {
  appStoreChatBackend,
  createLocalChatStore,
  parseChatList,
  type ChatStoreBackend,
} from './chat-store';
import type { ChatRecord } from './records';

/** A store text in memory whose reads and writes take a turn of the event loop, as the shell's do. */
function memoryBackend(initial: string | null = null) {
  const state = { text: initial, writes: 0, failReads: false };
  const later = () => new Promise((resolve) => setTimeout(resolve, 1));
  const backend: ChatStoreBackend = {
    async read() {
      await later();
      if (state.failReads) throw new Error('store unavailable');
      return state.text;
    },
    async write(text) {
      await later();
      state.writes += 1;
      state.text = text;
    },
  };
  return { backend, state };
}

let tick = 0;
const clock = () => new Date(Date.UTC(2026, 0, 1, 0, 0, tick++));

const chat = (id: string, agentId: string, name: string, updatedTime: string): ChatRecord => ({
  id,
  name,
  agentId,
  publicUrl: 'https://agent.example',
  updatedTime,
  messages: [],
  chatSettings: { toolCallingEnabled: true, answerLogicEnabled: false },
});

describe('parseChatList', () => {
  it.each([
    ['a missing key', null, []],
    ['text that is not JSON', '{oops', []],
    ['JSON that is not a list', '{"id":"a"}', []],
    ['a list of non-records', '[1,"a",null,[]]', []],
  ])('reads %s as no chats', (_case, text, expected) => {
    expect(parseChatList(text)).toEqual(expected);
  });

  it('fills what a stored record lacks and keeps the rest', () => {
    const [read] = parseChatList(
      JSON.stringify([{ id: 'c', name: 'n', publicUrl: 5, messages: 'x', extra: true }]),
    );
    expect(read).toEqual({
      id: 'c',
      name: 'n',
      publicUrl: '',
      messages: [],
      chatSettings: { toolCallingEnabled: true, answerLogicEnabled: true },
      extra: true,
    });
  });
});

describe('createLocalChatStore', () => {
  it('keeps both of two saves made together', async () => {
    const { backend, state } = memoryBackend();
    const store = createLocalChatStore(backend, clock);
    await Promise.all([
      store.saveChat(chat('a', 'agent', 'A', '')),
      store.saveChat(chat('b', 'agent', 'B', '')),
      store.addChat({ name: 'C', agentId: 'agent', publicUrl: '' }),
    ]);
    expect(parseChatList(state.text).map((stored) => stored.name)).toEqual(['A', 'B', 'C']);
    expect(state.writes).toBe(3);
  });

  it('replaces a saved chat by id and stamps the time of the save', async () => {
    const { backend, state } = memoryBackend(JSON.stringify([chat('a', 'x', 'old', 'then')]));
    const store = createLocalChatStore(backend, () => new Date('2026-05-06T07:08:09Z'));
    const saved = await store.saveChat(chat('a', 'x', 'new', 'then'));
    expect(saved.updatedTime).toBe('2026-05-06T07:08:09.000Z');
    expect(parseChatList(state.text)).toEqual([saved]);
  });

  it('adds a chat with a fresh 21-character id, its message and the default settings', async () => {
    const store = createLocalChatStore(memoryBackend().backend, clock);
    const message = { id: 'm', role: 'user' as const, parts: [] };
    const added = await store.addChat({ name: 'n', agentId: 'a', publicUrl: 'u', message });
    expect(added.id).toMatch(/^[A-Za-z0-9]{21}$/);
    expect(added.messages).toEqual([message]);
    expect(added.chatSettings).toEqual({ toolCallingEnabled: true, answerLogicEnabled: true });
    expect('agentNameForIcon' in added).toBe(false);
    expect(await store.getChatById(added.id)).toEqual(added);
  });

  it('deletes a chat and writes nothing for an unknown one', async () => {
    const { backend, state } = memoryBackend(JSON.stringify([chat('a', 'x', 'A', '1')]));
    const store = createLocalChatStore(backend, clock);
    await store.deleteChat('missing');
    expect(state.writes).toBe(0);
    await store.deleteChat('a');
    expect([state.writes, state.text]).toEqual([1, '[]']);
  });

  it('pages an agent’s chats by time, newest first or oldest first', async () => {
    const stored = [
      chat('1', 'x', 'one', '2026-01-01T00:00:01Z'),
      chat('2', 'y', 'other agent', '2026-01-01T00:00:02Z'),
      chat('3', 'x', 'three', '2026-01-01T00:00:03Z'),
      chat('4', 'x', 'four', '2026-01-01T00:00:04Z'),
    ];
    const store = createLocalChatStore(memoryBackend(JSON.stringify(stored)).backend, clock);
    const desc = await store.listChatsByAgentPaginated('x', { offset: 0, limit: 2 });
    expect([desc.items.map((c) => c.id), desc.total]).toEqual([['4', '3'], 3]);
    const asc = await store.listChatsByAgentPaginated('x', { offset: 1, limit: 10 }, 'asc');
    expect(asc.items.map((c) => c.id)).toEqual(['3', '4']);
  });

  it('narrows only the requested page by search and reports the number of all chats', async () => {
    const stored = ['Alpha', 'beta', 'ALPINE', 'gamma', 'alps'].map((name, index) =>
      chat(String(index), 'x', name, `2026-01-01T00:00:0${index}Z`),
    );
    const store = createLocalChatStore(memoryBackend(JSON.stringify(stored)).backend, clock);
    // Newest first: alps, gamma, ALPINE, beta, Alpha; the page is the first three of them.
    const page = await store.listChatsPaginated({ offset: 0, limit: 3, search: 'ALP' });
    expect(page).toMatchObject({ total: 5 });
    expect(page.items.map((c) => c.name)).toEqual(['alps', 'ALPINE']);
  });

  it('reads an unreadable store as empty but never overwrites it', async () => {
    const { backend, state } = memoryBackend(JSON.stringify([chat('a', 'x', 'A', '1')]));
    state.failReads = true;
    const store = createLocalChatStore(backend, clock);
    expect(await store.listChatsPaginated({ offset: 0, limit: 10 })).toEqual({
      items: [],
      total: 0,
    });
    await expect(store.saveChat(chat('b', 'x', 'B', '2'))).rejects.toThrow('store unavailable');
    state.failReads = false;
    // The failed change did not stop the queue.
    await store.saveChat(chat('b', 'x', 'B', '2'));
    expect(parseChatList(state.text).map((c) => c.id)).toEqual(['a', 'b']);
  });
});

describe('the local chat store in the app store file', () => {
  it('keeps its chats under "orlune.chats" of "orlune.app.json"', async () => {
    const shell = installFakeShell();
    try {
      const store = createLocalChatStore(appStoreChatBackend(), clock);
      const added = await store.addChat({ name: 'kept', agentId: 'a', publicUrl: 'u' });
      const stored = shell.files.get('orlune.app.json')?.get('orlune.chats');
      expect(parseChatList(String(stored))).toEqual([added]);
      expect(await store.getChatById(added.id)).toEqual(added);
    } finally {
      shell.remove();
    }
  });

  it('retries a failing read before it changes the list', async () => {
    const shell = installFakeShell();
    try {
      // A file of its own: the page keeps one store handle per file name.
      shell.files.set('retry.app.json', new Map([['orlune.chats', '[{"id":"old"}]']]));
      shell.failNext('store.get', 'busy');
      const store = createLocalChatStore(appStoreChatBackend('retry.app.json'), clock);
      await store.saveChat(chat('new', 'a', 'n', ''));
      const stored = shell.files.get('retry.app.json')?.get('orlune.chats');
      expect(parseChatList(String(stored)).map((c) => c.id)).toEqual(['old', 'new']);
    } finally {
      shell.remove();
    }
  });
});
