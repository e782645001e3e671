// The local chat store: the list of chat records kept under one key of the app store file. Every
// change reads the whole list, changes it and writes it back, one change at a time.
import type { UIMessage } from 'ai';
import { freshId } from '../a2a/ids';
import { APP_STORE_FILE, STORE_READ_DELAYS_MS, getAppStore } from '../bridge';
import { defaultChatSettings, isRecord, type ChatRecord, type ChatSettings } from './records';

export const LOCAL_CHATS_KEY = 'orlune.chats';

/** Where the list's JSON text lives. */
export interface ChatStoreBackend {
  /** The stored text, or null when there is none; rejects when the store cannot be read. */
  read(): Promise<string | null>;
  write(text: string): Promise<void>;
}

export type SortOrder = 'asc' | 'desc';

export interface ChatPage {
  items: ChatRecord[];
  total: number;
}

export interface NewLocalChat {
  name: string;
  agentId: string;
  publicUrl: string;
  message?: UIMessage | undefined;
  chatSettings?: ChatSettings | undefined;
  agentNameForIcon?: string | undefined;
}

const newChatId = freshId;

/** A stored record as the chat screen may use it. */
export function normaliseChatRecord(record: Record<string, unknown>): ChatRecord {
  return {
    ...record,
    publicUrl: typeof record.publicUrl === 'string' ? record.publicUrl : '',
    messages: Array.isArray(record.messages) ? (record.messages as UIMessage[]) : [],
    chatSettings: isRecord(record.chatSettings)
      ? (record.chatSettings as unknown as ChatSettings)
      : defaultChatSettings(),
  } as ChatRecord;
}

/** The records of the stored text; anything but a JSON list reads as none. */
export function parseChatList(text: string | null): ChatRecord[] {
  if (text === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  return Array.isArray(parsed) ? parsed.filter(isRecord).map(normaliseChatRecord) : [];
}

function byUpdatedTime(order: SortOrder) {
  return (a: ChatRecord, b: ChatRecord) => {
    const left = String(a.updatedTime ?? '');
    const right = String(b.updatedTime ?? '');
    const ascending = left < right ? -1 : left > right ? 1 : 0;
    return order === 'desc' ? -ascending : ascending;
  };
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** The app store key of the chats, read with the store read retry (the last failure rejects). */
export function appStoreChatBackend(
  fileName: string = APP_STORE_FILE,
  key: string = LOCAL_CHATS_KEY,
): ChatStoreBackend {
  return {
    async read() {
      let failure: unknown;
      for (const delay of STORE_READ_DELAYS_MS) {
        await wait(delay);
        try {
          return await (await getAppStore(fileName)).get(key);
        } catch (error) {
          failure = error;
        }
      }
      throw failure;
    },
    async write(text) {
      const store = await getAppStore(fileName);
      await store.init();
      await store.set(key, text);
    },
  };
}

export interface LocalChatStore {
  listChatsByAgentPaginated(
    agentId: string,
    page: { offset: number; limit: number },
    order?: SortOrder,
  ): Promise<ChatPage>;
  listChatsPaginated(
    page: { offset: number; limit: number; search?: string | undefined },
    order?: SortOrder,
  ): Promise<ChatPage>;
  getChatById(id: string): Promise<ChatRecord | undefined>;
  saveChat(chat: ChatRecord): Promise<ChatRecord>;
  addChat(chat: NewLocalChat): Promise<ChatRecord>;
  deleteChat(id: string): Promise<void>;
}

export function createLocalChatStore(
  backend: ChatStoreBackend = appStoreChatBackend(),
  now: () => Date = () => new Date(),
): LocalChatStore {
  let queue: Promise<unknown> = Promise.resolve();

  /** Runs one read-change-write after the ones before it. */
  function serialised<T>(change: () => Promise<T>): Promise<T> {
    const run = queue.then(change, change);
    queue = run.catch(() => undefined);
    return run;
  }

  /** For reading: an unreadable store is an empty list. */
  async function readForDisplay(): Promise<ChatRecord[]> {
    try {
      return parseChatList(await backend.read());
    } catch {
      return [];
    }
  }

  /**
   * For changing: an unreadable store fails the change, so that a passing read fault never
   * overwrites the chats with a shorter list.
   */
  async function readForChange(): Promise<ChatRecord[]> {
    return parseChatList(await backend.read());
  }

  const write = (chats: ChatRecord[]) => backend.write(JSON.stringify(chats));

  return {
    async listChatsByAgentPaginated(agentId, { offset, limit }, order = 'desc') {
      const chats = (await readForDisplay()).filter((chat) => chat.agentId === agentId);
      chats.sort(byUpdatedTime(order));
      return { items: chats.slice(offset, offset + limit), total: chats.length };
    },

    async listChatsPaginated({ offset, limit, search }, order = 'desc') {
      const chats = await readForDisplay();
      chats.sort(byUpdatedTime(order));
      const needle = (search ?? '').toLowerCase();
      const items = chats.slice(offset, offset + limit).filter((chat) =>
        String(chat.name ?? '')
          .toLowerCase()
          .includes(needle),
      );
      return { items, total: chats.length };
    },

    async getChatById(id) {
      return (await readForDisplay()).find((chat) => chat.id === id);
    },

    saveChat(chat) {
      return serialised(async () => {
        const chats = await readForChange();
        const saved = normaliseChatRecord({ ...chat, updatedTime: now().toISOString() });
        const index = chats.findIndex((stored) => stored.id === chat.id);
        if (index >= 0) chats[index] = saved;
        else chats.push(saved);
        await write(chats);
        return saved;
      });
    },

    addChat({ name, agentId, publicUrl, message, chatSettings, agentNameForIcon }) {
      return serialised(async () => {
        const chats = await readForChange();
        const chat: ChatRecord = {
          id: newChatId(),
          name,
          agentId,
          publicUrl,
          updatedTime: now().toISOString(),
          messages: message ? [message] : [],
          chatSettings: chatSettings ?? defaultChatSettings(),
          ...(agentNameForIcon ? { agentNameForIcon } : {}),
        };
        chats.push(chat);
        await write(chats);
        return chat;
      });
    },

    deleteChat(id) {
      return serialised(async () => {
        const chats = await readForChange();
        const kept = chats.filter((chat) => chat.id !== id);
        if (kept.length !== chats.length) await write(kept);
      });
    },
  };
}
