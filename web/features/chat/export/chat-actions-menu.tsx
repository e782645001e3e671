import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, Menu } from '@/components/ui';
import { invokeQuietly } from '@/lib/bridge';
import type { ChatRecord } from '@/lib/sessions';
import { useTheme } from '@/lib/theme';
import type { ShownVersions } from '../shown-versions';
import { exportChat } from './export-chat';

/** The chat header's menu: exporting the chat as it is on screen to a Markdown file. */
export function ChatActionsMenu({ chat, shown }: { chat: ChatRecord; shown: ShownVersions }) {
  const { t, i18n } = useTranslation();
  const { tokens } = useTheme();
  const [open, setOpen] = useState(false);
  const exportNow = () => {
    exportChat(chat, shown, t, i18n.language).catch(async (error: unknown) => {
      console.error('[ChatExport] export failed:', error);
      const reason = error instanceof Error ? error.message : String(error);
      await invokeQuietly('dialog.message', {
        title: t('chat.export.failed'),
        message: reason,
        kind: 'error',
      });
    });
  };
  return (
    <Menu
      open={open}
      onOpenChange={setOpen}
      align="end"
      entries={[{ id: 'export', label: t('chat.export.action'), onSelect: exportNow }]}
      anchor={
        <IconButton
          label={t('chat.export.menu')}
          icon="Ellipsis"
          iconColor={tokens.labels.secondary}
          data-chat-actions=""
          aria-haspopup="menu"
          aria-expanded={open}
          onClick={() => setOpen((value) => !value)}
        />
      }
    />
  );
}
