// One chat on the agent page: name, last message and date; over it, a menu to rename or delete.
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  isMenuKey,
  Menu,
  Row,
  RowMore,
  RowText,
  ROVING_ITEM,
  ROW_MENU_KEYS,
  Text,
} from '@/components/ui';
import type { ChatRecord } from '@/lib/sessions';
import { useTheme } from '@/lib/theme';
import { chatRowDate, chatRowPreview } from './chat-row-text';
import { useRenameField } from './use-rename-field';

export interface ChatRowProps {
  chat: ChatRecord;
  onOpen: () => void;
  /** Renames the chat; a rejection brings the old name back. */
  onRename: (name: string) => Promise<unknown>;
  onDelete: () => void;
}

function RenameField({
  name,
  onCommit,
  onCancel,
}: {
  name: string;
  onCommit: (value: string) => void;
  onCancel: () => void;
}) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const field = useRenameField({ onCommit, onCancel });
  return (
    <input
      {...field}
      data-chat-rename=""
      defaultValue={name}
      placeholder={t('common.name')}
      aria-label={t('common.name')}
      onClick={(event) => event.stopPropagation()}
      style={{
        width: '100%',
        font: 'inherit',
        fontSize: 15,
        fontWeight: 600,
        color: tokens.labels.primary,
        background: tokens.fillsOpaque.tertiary,
        border: 'none',
        borderRadius: 6,
        padding: '2px 6px',
        boxSizing: 'border-box',
      }}
    />
  );
}

export function ChatRow({ chat, onOpen, onRename, onDelete }: ChatRowProps) {
  const { t, i18n } = useTranslation();
  const row = useRef<HTMLDivElement>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const [editing, setEditing] = useState(false);
  // The name shown while a rename is on its way; the list's own name once it is back.
  const [pendingName, setPendingName] = useState<string>();
  const name = pendingName ?? chat.name;
  const preview = chatRowPreview(chat.messages);

  // A rename ended from the keyboard gives the focus back to the row; one ended by pointing
  // elsewhere leaves it where it went.
  const stopEditing = () => {
    setEditing(false);
    if (row.current?.contains(document.activeElement)) row.current.focus();
  };

  const commit = (value: string) => {
    stopEditing();
    const trimmed = value.trim();
    if (trimmed === '' || trimmed === chat.name) return;
    setPendingName(trimmed);
    onRename(trimmed).then(
      () => setPendingName(undefined),
      (error: unknown) => {
        console.error('[ChatRow] rename failed:', error);
        setPendingName(undefined);
      },
    );
  };

  // While the name is edited the row is a plain container of the field, not a link around it.
  return (
    <Row
      ref={row}
      variant="card"
      role={editing ? undefined : 'link'}
      tabIndex={editing ? -1 : 0}
      aria-keyshortcuts={editing ? undefined : ROW_MENU_KEYS}
      data-chat-row={chat.id}
      // One entry of the tab's arrow-key list, except while its name is edited.
      {...(editing ? {} : { [ROVING_ITEM]: '' })}
      menuOpen={menuOpen}
      onPress={editing ? undefined : onOpen}
      onKeyDown={(event) => {
        if (!editing && isMenuKey(event)) {
          event.preventDefault();
          setMenuOpen(true);
        }
      }}
    >
      <RowText>
        {editing ? (
          <RenameField name={name} onCommit={commit} onCancel={stopEditing} />
        ) : (
          <Text variant="subheadline" role="label" bold numberOfLines={1} data-chat-row-name="">
            {name}
          </Text>
        )}
        <Text variant="footnote" role="secondary" numberOfLines={2}>
          {preview}
        </Text>
      </RowText>
      <div style={{ position: 'relative', flexShrink: 0, minWidth: 28, height: 22 }}>
        <Text
          variant="footnote"
          role="secondary"
          data-chat-row-date=""
          className="orlune-row__reveal"
          data-reveal="hide"
          style={{ whiteSpace: 'nowrap' }}
        >
          {chatRowDate(chat.updatedTime, i18n.language)}
        </Text>
        {/* The menu is drawn elsewhere in the page, but its clicks still pass through here. */}
        <div
          className="orlune-row__reveal"
          data-reveal="fade"
          onClick={(event) => event.stopPropagation()}
          style={{ position: 'absolute', top: -3, right: 0 }}
        >
          <Menu
            open={menuOpen}
            onOpenChange={setMenuOpen}
            align="end"
            label={name}
            returnFocus={row}
            entries={[
              {
                id: 'rename',
                label: t('sidebar.chats.menu.rename'),
                onSelect: () => setEditing(true),
              },
              {
                id: 'delete',
                label: t('sidebar.chats.menu.delete'),
                destructive: true,
                onSelect: onDelete,
              },
            ]}
            anchor={
              <RowMore marker="data-chat-row-more" onToggle={() => setMenuOpen((open) => !open)} />
            }
          />
        </div>
      </div>
    </Row>
  );
}
