import type { ChatStatus } from 'ai';
import { useEffect, useRef } from 'react';
import type { PendingAttachment, PendingOutbound } from '@/lib/sessions';
import { attachmentKind, fileNameOf } from '../input-attachments';
import { ZERO_WIDTH_SPACE } from '../message-list/message-content';
import { usePendingOutbound } from './use-pending-outbound';

/**
 * The first message of a chat created from the agent page or the draft, sent exactly once when the
 * chat is ready: taken (and its session storage entry removed) before it is queued.
 */
export function usePendingFirstMessage(
  chatId: string,
  handedOver: PendingOutbound | undefined,
  status: ChatStatus,
  enqueue: (text: string, attachments: PendingAttachment[]) => void,
) {
  const takePending = usePendingOutbound(chatId, handedOver);
  const sentKeys = useRef(new Set<string>());
  useEffect(() => {
    if (status !== 'ready' || chatId === '') return;
    const pending = takePending();
    if (!pending) return;
    const attachments = pending.attachments ?? [];
    if (pending.text.replaceAll(ZERO_WIDTH_SPACE, '').trim() === '' && attachments.length === 0)
      return;
    const key = JSON.stringify([chatId, pending.text, attachments]);
    if (sentKeys.current.has(key)) return;
    sentKeys.current.add(key);
    enqueue(
      pending.text,
      attachments.map(({ localPath, name, kind }) => ({
        localPath,
        name: name || fileNameOf(localPath),
        kind: kind === 'image' || kind === 'file' ? kind : attachmentKind(name),
      })),
    );
  }, [status, chatId, takePending, enqueue]);
}
