import type { UIMessage } from 'ai';
import { useEffect, useRef } from 'react';
import type { ChatController } from './use-chat-controller';

/**
 * A history window that arrived becomes the chat's messages, unless it is the list already shown,
 * holds fewer messages than the chat, or the chat is busy with messages of its own (then it is
 * weighed once the chat is ready). Each window is weighed once: a window read before a reply was
 * followed must not replace that reply when the chat turns ready again.
 */
export function useHistoryTakeOver(
  loaded: UIMessage[] | undefined,
  { status, setMessages, messagesRef }: ChatController,
) {
  const weighed = useRef<UIMessage[] | undefined>(undefined);
  useEffect(() => {
    if (!loaded || loaded === weighed.current) return;
    const current = messagesRef.current;
    if (status !== 'ready' && current.length > 0) return;
    weighed.current = loaded;
    if (loaded === current || loaded.length < current.length) return;
    setMessages(loaded);
  }, [loaded, status, setMessages, messagesRef]);
}
