import type { UIMessage } from 'ai';
import { useEffect } from 'react';
import type { ChatController } from './use-chat-controller';

/**
 * A history window that arrived becomes the chat's messages, unless it is the list already shown,
 * holds fewer messages than the chat, or the chat is busy with messages of its own.
 */
export function useHistoryTakeOver(
  loaded: UIMessage[] | undefined,
  { status, setMessages, messagesRef }: ChatController,
) {
  useEffect(() => {
    if (!loaded) return;
    const current = messagesRef.current;
    if (loaded === current || loaded.length < current.length) return;
    if (status !== 'ready' && current.length > 0) return;
    setMessages(loaded);
  }, [loaded, status, setMessages, messagesRef]);
}
