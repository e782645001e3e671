// What a screen reader is told about a reply: that it started, its text block by block while it is
// written (a block once no later text can change it, and at most one announcement every few
// seconds), and that it finished or failed.
import type { ChatStatus, UIMessage } from 'ai';
import { EMPTY_CUT, sealBlocks, type BlockCut } from '@/components/ui/markdown-blocks';

export const ANNOUNCE_GAP_MS = 4000;

export interface AnnouncementTexts {
  started: string;
  finished: string;
  failed: (message: string) => string;
}

export interface ReplyState {
  status: ChatStatus;
  messages: readonly UIMessage[];
  error: Error | undefined;
}

export interface Announcement {
  /** What to say now, if anything. */
  say: string | null;
  /** Ask again after this many milliseconds: text is waiting for its turn. */
  againInMs?: number;
}

const isBusy = (status: ChatStatus) => status === 'submitted' || status === 'streaming';

function lastReply(messages: readonly UIMessage[]): { id: string; text: string } | null {
  const last = messages.at(-1);
  if (last?.role !== 'assistant') return null;
  const text = last.parts.map((part) => (part.type === 'text' ? part.text : '')).join('');
  return { id: last.id, text };
}

/** Markdown as it is read: link texts without their addresses, no markup characters. */
export function spokenText(markdown: string): string {
  return markdown
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/[*_`~]+/g, '')
    .replace(/[#>|]+/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

/** Follows one chat's reply through its states and answers the announcements they call for. */
export class ReplyAnnouncer {
  private busy = false;
  private replyId: string | null = null;
  private cut: BlockCut = EMPTY_CUT;
  private waiting: string[] = [];
  private lastSaidAt = -Infinity;

  update(
    { status, messages, error }: ReplyState,
    texts: AnnouncementTexts,
    now: number,
  ): Announcement {
    const reply = lastReply(messages);
    if (isBusy(status) && !this.busy) {
      // What the chat already shows when the reply starts has been read before.
      this.busy = true;
      this.replyId = reply?.id ?? null;
      this.cut = reply ? sealBlocks(reply.text, EMPTY_CUT, { final: true }) : EMPTY_CUT;
      this.waiting = [];
      return this.said(texts.started, now);
    }
    if (!this.busy) return { say: null };

    const ended = !isBusy(status);
    this.seal(reply, ended);
    if (ended) {
      this.busy = false;
      const rest = this.waiting.join(' ');
      this.waiting = [];
      const outcome = status === 'error' && error ? texts.failed(error.message) : texts.finished;
      return this.said(rest === '' ? outcome : `${rest} ${outcome}`, now);
    }
    if (this.waiting.length === 0) return { say: null };
    const wait = this.lastSaidAt + ANNOUNCE_GAP_MS - now;
    if (wait > 0) return { say: null, againInMs: wait };
    const text = this.waiting.join(' ');
    this.waiting = [];
    return this.said(text, now);
  }

  private seal(reply: { id: string; text: string } | null, final: boolean) {
    if (!reply) return;
    // A new reply message, or one whose text was replaced, is read from its beginning.
    if (reply.id !== this.replyId || reply.text.length < this.cut.end) {
      this.replyId = reply.id;
      this.cut = EMPTY_CUT;
    }
    const next = sealBlocks(reply.text, this.cut, { final });
    const added = next.sealed.slice(this.cut.sealed.length);
    this.cut = next;
    for (const block of added) {
      const spoken = spokenText(block.text);
      if (spoken !== '') this.waiting.push(spoken);
    }
  }

  private said(text: string, now: number): Announcement {
    this.lastSaidAt = now;
    return { say: text };
  }
}
