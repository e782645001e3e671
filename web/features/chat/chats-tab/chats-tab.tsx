// The agent page's chats: one row each in the session service's order, ten more at a time as the
// end of the list comes into view.
import { useMemo, useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { PagingSentinel, useRovingFocus } from '@/components/ui';
import { chatRoute, sessionToChatRecord, type ChatRecord } from '@/lib/sessions';
import { useDeleteChat, useRenameChat, type useChatsQuery } from '../hooks';
import { ChatRow } from './chat-row';
import { DeleteChatDialog } from './delete-chat-dialog';

export type ChatsQuery = ReturnType<typeof useChatsQuery>;

/** The chats a chats query has loaded so far, as chat records of the agent's public URL. */
export function loadedChats(data: ChatsQuery['data'], publicUrl: string): ChatRecord[] {
  return (data?.pages ?? []).flatMap((page) =>
    page.items.map((session) => sessionToChatRecord(session, { publicUrl })),
  );
}

export interface ChatsTabProps {
  agentId: string;
  chats: readonly ChatRecord[];
  query: ChatsQuery;
}

export function ChatsTab({ agentId, chats, query }: ChatsTabProps) {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const rename = useRenameChat();
  const remove = useDeleteChat();
  const [deleting, setDeleting] = useState<ChatRecord>();
  const openChatId = useMemo(() => params.get('chatId'), [params]);
  // The rows are one Tab stop; the arrow keys, Home and End move between them.
  const { attach, onKeyDown, onFocus } = useRovingFocus<HTMLDivElement>();

  const confirmDelete = async () => {
    if (!deleting) return;
    await remove.mutateAsync({ chatId: deleting.id, agentId });
    setDeleting(undefined);
    if (openChatId === deleting.id) {
      await navigate(`/chat?agentId=${encodeURIComponent(agentId)}`, { replace: true });
    }
  };

  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  const loadMore = () => {
    if (hasNextPage && !isFetchingNextPage) void fetchNextPage();
  };

  return (
    <div
      ref={attach}
      onKeyDown={onKeyDown}
      onFocus={onFocus}
      data-chats-tab=""
      style={{ display: 'flex', flexDirection: 'column', gap: 2 }}
    >
      {chats.map((chat) => (
        <ChatRow
          key={chat.id}
          chat={chat}
          onOpen={() => void navigate(chatRoute(agentId, chat.id))}
          onRename={(name) => rename.mutateAsync({ chat, name })}
          onDelete={() => setDeleting(chat)}
        />
      ))}
      {hasNextPage ? <PagingSentinel onVisible={loadMore} /> : null}
      <DeleteChatDialog
        open={deleting !== undefined}
        onConfirm={confirmDelete}
        onDismiss={() => setDeleting(undefined)}
      />
    </div>
  );
}
