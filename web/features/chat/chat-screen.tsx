// The chat screen: the agent page, a new chat (draft) or one open chat with an agent, by the query.
import { useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { Icon, Spinner, Text } from '@/components/ui';
import {
  AgentPage,
  CategoryAvatar,
  agentCategory,
  categoryPictureUrl,
  useAgent,
} from '@/features/agents';
import { appConfig } from '@/lib/app-config';
import { SidebarExpandControls } from '@/components/sidebar-layout';
import { triggerHapticFeedback, useAppSettings } from '@/lib/prefs';
import {
  chatRoute,
  defaultChatSettings,
  type ChatAgent,
  type ChatRecord,
  type ChatSettings,
} from '@/lib/sessions';
import { useShortcut } from '@/lib/shortcuts';
import { useTheme } from '@/lib/theme';
import { ChatConversation } from './chat-conversation';
import { ChatInput, INPUT_COLUMN_STYLE, sentAttachments, type InputAttachment } from './chat-input';
import { ChatsTab, loadedChats } from './chats-tab/chats-tab';
import { newChatDraftId } from './drafts/draft-store';
import { ChatActionsMenu } from './export/chat-actions-menu';
import { ShownVersionsContext, type ShownVersions } from './shown-versions';
import {
  handedOverMessage,
  useChatsQuery,
  useCreateChatFromFirstMessage,
  useOpenChat,
} from './hooks';
import { MessageList } from './message-list/message-list';
import { ZERO_WIDTH_SPACE } from './message-list/message-content';

type Mode =
  | { kind: 'empty' }
  | { kind: 'agent'; agentId: string }
  | { kind: 'chat'; agentId: string; chatId: string };

export function screenMode(params: URLSearchParams): Mode {
  const agentId = (params.get('agentId') ?? '').trim();
  if (agentId === '') return { kind: 'empty' };
  if (!params.has('chatId')) return { kind: 'agent', agentId };
  return { kind: 'chat', agentId, chatId: (params.get('chatId') ?? '').trim() };
}

function Centered({ children }: { children: React.ReactNode }) {
  return (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        height: '100%',
        padding: 24,
      }}
    >
      {children}
    </div>
  );
}

interface HeaderProps {
  agentId: string;
  name: string;
  inChat: boolean;
  /** The open chat, whose actions the header's menu offers. */
  actions?: { chat: ChatRecord; shown: ShownVersions } | undefined;
}

export function ChatHeader({ agentId, name, inChat, actions }: HeaderProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const navigate = useNavigate();
  const newChat = () => void navigate(`${chatRoute(agentId, '')}`);
  useShortcut('newChat', newChat);
  return (
    <header
      data-chat-header=""
      style={{ display: 'flex', alignItems: 'center', gap: 8, padding: '8px 12px', minHeight: 52 }}
    >
      <SidebarExpandControls />
      {/* The agent's page names itself; an open chat is headed by its agent. */}
      {inChat ? <h1 className="orlune-visually-hidden">{name}</h1> : null}
      <button
        type="button"
        aria-label={t('chat.newChat')}
        title={t('chat.newChat')}
        onClick={newChat}
        style={{ border: 'none', background: 'transparent', cursor: 'pointer', padding: 6 }}
      >
        <Icon name="SquarePen" size={18} color={tokens.labels.secondary} />
      </button>
      <div style={{ flex: 1, display: 'flex', justifyContent: 'center' }}>
        <button
          type="button"
          data-agent-pill=""
          disabled={!inChat}
          onClick={() => void navigate(`/chat?agentId=${encodeURIComponent(agentId)}`)}
          style={{
            display: 'inline-flex',
            flexDirection: inChat ? 'column' : 'row',
            alignItems: 'center',
            gap: 6,
            border: 'none',
            borderRadius: 20,
            padding: '4px 12px',
            background: tokens.fillsOpaque.tertiary,
            cursor: inChat ? 'pointer' : 'default',
            maxWidth: 360,
          }}
        >
          <CategoryAvatar name={name} size={inChat ? 'ml' : 'xss'} shape="round" />
          <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4, minWidth: 0 }}>
            <Text variant="subheadline" role="label" bold numberOfLines={1}>
              {name}
            </Text>
            {inChat ? <Icon name="ChevronDown" size={12} color={tokens.labels.secondary} /> : null}
          </span>
        </button>
      </div>
      <div style={{ width: 30 }}>
        {actions ? <ChatActionsMenu chat={actions.chat} shown={actions.shown} /> : null}
      </div>
    </header>
  );
}

/** Sending from the agent page or a new chat: the chat is created from the message, which its screen then sends. */
function useDraftSend(agent: ChatAgent) {
  const create = useCreateChatFromFirstMessage(agent);
  const { data: appSettings } = useAppSettings();
  return useCallback(
    (text: string, attachments: InputAttachment[]) => {
      void triggerHapticFeedback(appSettings?.tactileFeedback ?? true).catch(() => undefined);
      const sent = sentAttachments(attachments);
      const trimmed = text.trim();
      if (trimmed === '' && sent.length === 0) return;
      if (!agent.id || (agent.publicUrl ?? '').trim() === '') return;
      create({
        text: trimmed === '' ? ZERO_WIDTH_SPACE : trimmed,
        ...(sent.length > 0 ? { attachments: sent } : {}),
      }).catch((error: unknown) => {
        console.error('[ChatLayout] handleSend failed:', error);
      });
    },
    [agent, create, appSettings?.tactileFeedback],
  );
}

function DraftInput({ agent }: { agent: ChatAgent }) {
  const send = useDraftSend(agent);
  const [settings, setSettings] = useState<ChatSettings>(defaultChatSettings());
  const canSend = (agent.publicUrl ?? '').trim() !== '';
  return (
    <div style={INPUT_COLUMN_STYLE}>
      <ChatInput
        canSend={canSend}
        busy={false}
        settings={settings}
        onSettingsChange={setSettings}
        onSend={send}
        onStop={() => undefined}
        draftId={agent.id ? newChatDraftId(agent.id) : undefined}
      />
    </div>
  );
}

function AgentScreen({ agentId }: { agentId: string }) {
  const { data: agent, isError: agentFailed } = useAgent(agentId);
  const chatsQuery = useChatsQuery(agentId);
  const [tab, setTab] = useState<'chats' | 'tools'>('chats');
  const publicUrl = (agent?.publicUrl ?? '').trim();
  const chats = useMemo(
    () => (publicUrl === '' ? [] : loadedChats(chatsQuery.data, publicUrl)),
    [chatsQuery.data, publicUrl],
  );
  if (chatsQuery.isError || agentFailed) {
    return <div data-agent-page="failed" />;
  }
  if (chatsQuery.isPending || !agent) {
    return (
      <Centered>
        <Spinner />
      </Centered>
    );
  }
  const chatAgent: ChatAgent = { id: agent.id, name: agent.name, publicUrl: agent.publicUrl };
  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
      <ChatHeader agentId={agentId} name={agent.name} inChat={false} />
      <div style={{ flex: 1, minHeight: 0 }}>
        <AgentPage
          agentId={agentId}
          onTabChange={setTab}
          chats={
            chats.length > 0 ? (
              <ChatsTab agentId={agentId} chats={chats} query={chatsQuery} />
            ) : undefined
          }
        />
      </div>
      {tab === 'chats' ? <DraftInput agent={chatAgent} /> : null}
    </div>
  );
}

function ChatScreenBody({ agentId, chatId }: { agentId: string; chatId: string }) {
  const { data: agent, isPending } = useAgent(agentId);
  const chatAgent: ChatAgent | undefined = agent
    ? { id: agent.id, name: agent.name, publicUrl: agent.publicUrl }
    : undefined;
  const open = useOpenChat(chatId, chatAgent);
  const location = useLocation();
  // A new record for each chat: what the list shows of one chat says nothing of another.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- a new record when the chat changes
  const shown = useMemo<ShownVersions>(() => new Map(), [chatId]);
  if (isPending || !agent) {
    return (
      <Centered>
        <Spinner />
      </Centered>
    );
  }
  if (open.status === 'not-found' || open.status === 'failed') {
    return (
      <Centered>
        <Text variant="body" role="secondary" data-chat-failure="">
          {open.error}
        </Text>
      </Centered>
    );
  }
  // The greeting of a new chat shows the agent's category picture, as the rest of the app does.
  const listAgent = {
    name: agent.name,
    publicUrl: agent.publicUrl,
    avatarUrl: categoryPictureUrl(appConfig.mediaHost, agentCategory(agent.name)),
  };
  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
      <ChatHeader
        agentId={agentId}
        name={agent.name}
        inChat
        actions={open.status === 'loaded' ? { chat: open.chat, shown } : undefined}
      />
      <div style={{ flex: 1, minHeight: 0 }}>
        {open.status === 'loading' ? (
          <Centered>
            <Spinner />
          </Centered>
        ) : open.status === 'draft' ? (
          <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
            <div style={{ flex: 1, overflowY: 'auto', display: 'flex', padding: 24 }}>
              <MessageList
                messages={[]}
                status="ready"
                error={undefined}
                agent={listAgent}
                regenerate={() => undefined}
                historyLoadingInitial={false}
                historySkeletonCount={0}
                chatId={undefined}
              />
            </div>
            <DraftInput agent={chatAgent ?? {}} />
          </div>
        ) : (
          <ShownVersionsContext.Provider value={shown}>
            <ChatConversation
              chat={open.chat}
              agent={listAgent}
              setChat={open.setChat}
              handedOver={handedOverMessage(location.state, open.chat.id)}
            />
          </ShownVersionsContext.Provider>
        )}
      </div>
    </div>
  );
}

export function ChatScreen() {
  const [params] = useSearchParams();
  const mode = screenMode(params);
  return (
    <div data-screen="chat" data-chat-mode={mode.kind} style={{ height: '100%', minHeight: 0 }}>
      {mode.kind === 'agent' ? <AgentScreen key={mode.agentId} agentId={mode.agentId} /> : null}
      {mode.kind === 'chat' ? (
        // A screen for one chat is built afresh when the chat changes.
        <ChatScreenBody
          key={mode.chatId === '' ? `draft:${mode.agentId}` : mode.chatId}
          agentId={mode.agentId}
          chatId={mode.chatId}
        />
      ) : null}
    </div>
  );
}
