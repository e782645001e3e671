// The unsent input of each chat and of each agent page's new-chat input, kept under one key of
// the app store. The kept set is bounded: at most MAX_DRAFTS drafts, each text cut to
// MAX_DRAFT_TEXT characters and MAX_DRAFT_ATTACHMENTS attachments, and the whole value under
// MAX_DRAFTS_BYTES; the drafts touched longest ago go first.
import { z } from 'zod';
import { preferenceStorage } from '@/lib/prefs';

export const DRAFTS_KEY = '@orlune/drafts';
export const MAX_DRAFTS = 50;
export const MAX_DRAFT_TEXT = 20_000;
export const MAX_DRAFT_ATTACHMENTS = 10;
export const MAX_DRAFTS_BYTES = 200_000;
/** Writes are gathered for this long, so typing does not write the store at every key. */
export const DRAFT_SAVE_DELAY_MS = 400;

const attachmentSchema = z.object({
  path: z.string().min(1).max(4096),
  name: z.string().min(1).max(1024),
});

const draftSchema = z.object({
  text: z.string(),
  attachments: z.array(attachmentSchema),
  updatedAt: z.number().finite(),
});

export type DraftAttachment = z.infer<typeof attachmentSchema>;
export type Draft = z.infer<typeof draftSchema>;
export type Drafts = Record<string, Draft>;

/** The draft id of an open chat. */
export function chatDraftId(chatId: string): string {
  return `chat:${chatId}`;
}

/** The draft id of an agent's new-chat input (its page and its empty new chat share it). */
export function newChatDraftId(agentId: string): string {
  return `new:${agentId}`;
}

function isEmpty(draft: Draft): boolean {
  return draft.text === '' && draft.attachments.length === 0;
}

function bounded(draft: Draft): Draft {
  return {
    text: draft.text.slice(0, MAX_DRAFT_TEXT),
    attachments: draft.attachments.slice(0, MAX_DRAFT_ATTACHMENTS),
    updatedAt: draft.updatedAt,
  };
}

/** The newest drafts that fit the bounds, newest first. */
export function boundDrafts(drafts: Drafts): Drafts {
  const newestFirst = Object.entries(drafts)
    .filter(([, draft]) => !isEmpty(draft))
    .sort(([, a], [, b]) => b.updatedAt - a.updatedAt)
    .slice(0, MAX_DRAFTS)
    .map(([id, draft]) => [id, bounded(draft)] as const);
  const kept: Drafts = {};
  let size = 2;
  for (const [id, draft] of newestFirst) {
    const entry = JSON.stringify(id).length + 1 + JSON.stringify(draft).length + 1;
    if (size + entry > MAX_DRAFTS_BYTES) break;
    size += entry;
    kept[id] = draft;
  }
  return kept;
}

/** The kept drafts read from the stored text; a malformed draft is left out, malformed text is none. */
export function parseDrafts(stored: string | null): Drafts {
  if (stored === null) return {};
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return {};
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return {};
  const drafts: Drafts = {};
  for (const [id, entry] of Object.entries(value)) {
    const parsed = draftSchema.safeParse(entry);
    if (parsed.success) drafts[id] = parsed.data;
  }
  return boundDrafts(drafts);
}

type Listener = () => void;

/** The drafts of this page: read once, changed in memory, written after a short pause. */
export class DraftStore {
  #drafts: Drafts = {};
  #loading: Promise<void> | undefined;
  #loaded = false;
  #timer: ReturnType<typeof setTimeout> | undefined;
  #dirty = false;
  readonly #listeners = new Set<Listener>();

  load(): Promise<void> {
    this.#loading ??= preferenceStorage()
      .getItem(DRAFTS_KEY)
      .catch(() => null)
      .then((stored) => {
        // What was typed before the read finished wins over what was kept.
        this.#drafts = { ...parseDrafts(stored), ...this.#drafts };
        this.#loaded = true;
        this.#listeners.forEach((listener) => listener());
      });
    return this.#loading;
  }

  get loaded(): boolean {
    return this.#loaded;
  }

  subscribe(listener: Listener): () => void {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  get(id: string): Draft | undefined {
    return this.#drafts[id];
  }

  set(id: string, text: string, attachments: readonly DraftAttachment[]): void {
    const others = Object.entries(this.#drafts).filter(([other]) => other !== id);
    const draft: Draft = { text, attachments: [...attachments], updatedAt: Date.now() };
    // An empty draft is dropped by the bounds.
    this.#drafts = boundDrafts(Object.fromEntries([...others, [id, draft]]));
    this.#scheduleSave();
  }

  clear(id: string): void {
    this.set(id, '', []);
  }

  /** Writes now what is waiting to be written. */
  async flush(): Promise<void> {
    if (this.#timer !== undefined) clearTimeout(this.#timer);
    this.#timer = undefined;
    if (!this.#dirty) return;
    this.#dirty = false;
    await this.load();
    try {
      await preferenceStorage().setItem(DRAFTS_KEY, JSON.stringify(this.#drafts));
    } catch {
      // The drafts stay in memory for this page load.
    }
  }

  #scheduleSave(): void {
    this.#dirty = true;
    if (this.#timer !== undefined) clearTimeout(this.#timer);
    this.#timer = setTimeout(() => void this.flush(), DRAFT_SAVE_DELAY_MS);
  }
}

let shared: DraftStore | undefined;

/** The page's draft store. */
export function draftStore(): DraftStore {
  shared ??= new DraftStore();
  return shared;
}

/** A fresh store for each test. */
export function resetDraftStoreForTests(): void {
  shared = undefined;
}
