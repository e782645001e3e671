import type { UIMessage } from 'ai';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { defaultChatSettings, type ChatRecord, type ChatSettings } from '@/lib/sessions';
import { useAgentChatWorkspace } from '../workspace';
import type { SetChat } from './use-open-chat';

/**
 * The two switches of the chat input, from the chat's settings; a change is kept on the chat and
 * saved with its current messages in the local chat store.
 */
export function useChatSettings(
  chat: ChatRecord,
  setChat: SetChat,
  messagesRef: RefObject<UIMessage[]>,
) {
  const { localStore } = useAgentChatWorkspace();
  const [settings, setSettings] = useState<ChatSettings>(
    chat.chatSettings ?? defaultChatSettings(),
  );
  const settingsRef = useRef(settings);
  useEffect(() => {
    settingsRef.current = settings;
  }, [settings]);
  const changeSettings = (next: ChatSettings) => {
    setSettings(next);
    setChat((open) => ({ ...open, chatSettings: next }));
    localStore
      .saveChat({ ...chat, messages: messagesRef.current, chatSettings: next })
      .catch(() => undefined);
  };
  return { settings, settingsRef, changeSettings };
}
