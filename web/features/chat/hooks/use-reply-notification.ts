import type { UIMessage } from 'ai';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { chatNotificationId, notifyDesktop, useWithdrawOnAttention } from '@/lib/notifications';
import { chatRoute, type ChatRecord } from '@/lib/sessions';

/** The text of the last answer, its parts joined. */
export function lastAnswerText(messages: readonly UIMessage[]): string {
  const answer = messages.findLast((message) => message.role === 'assistant');
  return (answer?.parts ?? [])
    .map((part) => (part.type === 'text' ? part.text : ''))
    .join('')
    .trim();
}

/**
 * Tells the desktop that a reply of this chat finished (a new message) or failed (an error),
 * unless the user is looking at the chat. A click brings the window back on the chat; once the
 * user looks at the chat, its notice is taken back.
 */
export function useReplyNotification(chat: Pick<ChatRecord, 'id' | 'name' | 'agentId'>) {
  const { t } = useTranslation();
  const { id, name, agentId } = chat;
  useWithdrawOnAttention(chatNotificationId(id));
  return useCallback(
    (messages: readonly UIMessage[], error: string | undefined) => {
      const base = { id: chatNotificationId(id), route: chatRoute(agentId, id) };
      void notifyDesktop(
        error !== undefined
          ? {
              ...base,
              kind: 'errorsAndWarnings',
              title: t('chat.notification.failed', { chat: name }),
              body: error,
            }
          : {
              ...base,
              kind: 'newMessage',
              title: t('chat.notification.replied', { chat: name }),
              body: lastAnswerText(messages),
            },
      );
    },
    [t, id, name, agentId],
  );
}
