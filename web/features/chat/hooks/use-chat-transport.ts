import { useCallback, useEffect, useMemo, useRef } from 'react';
import { createAgentChatTransport, developmentPublicUrl } from '@/lib/a2a';
import { appConfig } from '@/lib/app-config';
import { isInsideShell, readFileBase64 } from '@/lib/bridge';
import type { ChatRecord } from '@/lib/sessions';
import { mimeTypeOf } from '../message-list/message-content';
import { useAgentChatWorkspace } from '../workspace';
import { TransportLinks } from './transport-links';

async function readAttachmentForA2a(localPath: string, fileName: string) {
  if (!isInsideShell()) return undefined;
  try {
    return { base64: await readFileBase64(localPath), mimeType: mimeTypeOf(fileName) };
  } catch {
    return undefined;
  }
}

/**
 * The agent chat transport of the open chat, rebuilt when its id or public URL changes, with the
 * links its callbacks read. When the screen goes (`isLive` turns false) the transport lets go of
 * its running replies: the agent's task runs on for the reopened chat to resume.
 */
export function useChatTransport(chat: ChatRecord) {
  const { dataSource } = useAgentChatWorkspace();
  const links = useMemo(() => new TransportLinks(), []);
  const getAccessToken = dataSource.getAccessToken;
  const transport = useMemo(
    () =>
      createAgentChatTransport({
        publicUrl: developmentPublicUrl(chat.publicUrl, appConfig.consoleApiOrigin),
        getAccessToken: () => getAccessToken(),
        readAttachmentForA2a,
        initialA2aContextId: chat.id,
        onA2aTaskIdDiscovered: (found) => links.onTaskId(found),
        getResumeA2aTaskId: () => links.resumeTaskId(),
        onA2aTaskCancel: (outcome) => links.onCancel(outcome),
      }),
    [chat.id, chat.publicUrl, getAccessToken, links],
  );
  const live = useRef(false);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      transport.detach();
    };
  }, [transport]);
  const isLive = useCallback(() => live.current, []);
  return { transport, links, isLive };
}
