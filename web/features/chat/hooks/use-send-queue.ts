import { useCallback, useRef, type RefObject } from 'react';
import type { ChatSettings, PendingAttachment } from '@/lib/sessions';
import { ZERO_WIDTH_SPACE } from '../message-list/message-content';
import type { ChatController } from './use-chat-controller';

/**
 * Sends one message after the other: each waits until the one before has finished, whether it
 * succeeded or failed. A message of only attachments is sent with a zero-width space as its text.
 */
export function useSendQueue(
  { sendMessage, clearError, statusRef }: ChatController,
  settingsRef: RefObject<ChatSettings>,
) {
  const queue = useRef<Promise<void>>(Promise.resolve());
  return useCallback(
    (text: string, attachments: PendingAttachment[]) => {
      const trimmed = text.trim();
      const body = trimmed === '' && attachments.length > 0 ? ZERO_WIDTH_SPACE : trimmed;
      if (body === '') return;
      queue.current = queue.current
        .then(async () => {
          if (statusRef.current === 'error') clearError();
          await sendMessage({
            text: body,
            metadata: {
              orlune: {
                sentAt: new Date().toISOString(),
                ...(attachments.length > 0 ? { attachments } : {}),
                a2aFeatures: {
                  reasoningEnabled: settingsRef.current.answerLogicEnabled,
                  toolsEnabled: settingsRef.current.toolCallingEnabled,
                },
              },
            },
          });
        })
        .catch(() => undefined);
    },
    [sendMessage, clearError, statusRef, settingsRef],
  );
}
