import type { TFunction } from 'i18next';
import { invoke } from '@/lib/bridge';
import { chatToMarkdown, type ExportLabels } from '@/lib/chat-export';
import type { ChatRecord } from '@/lib/sessions';
import type { ShownVersions } from '../shown-versions';
import { exportedTurns } from './chat-turns';

/** A file name from the chat's title: no path separators or characters file systems refuse. */
export function exportFileName(title: string): string {
  const cleaned = title
    .replace(/[\p{Cc}/\\:*?"<>|]+/gu, '_')
    .replace(/\s+/g, ' ')
    .trim()
    .replace(/^\.+/, '');
  const name = Array.from(cleaned).slice(0, 80).join('').trim();
  return `${name === '' ? 'chat' : name}.md`;
}

export function exportLabels(t: TFunction, language: string): ExportLabels {
  const format = new Intl.DateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' });
  return {
    user: t('chat.export.user'),
    assistant: t('chat.export.assistant'),
    reasoning: t('chat.export.reasoning'),
    tool: t('chat.export.tool'),
    attachments: t('chat.export.attachments'),
    error: t('chat.export.error'),
    formatTime: (iso) => {
      const time = new Date(iso);
      return Number.isNaN(time.getTime()) ? iso : format.format(time);
    },
  };
}

/**
 * Asks the user where to save the chat in the native save dialog, and has the shell write it
 * there. Resolves false when the dialog was closed without a choice; rejects with the shell's
 * error when writing failed.
 */
export async function exportChat(
  chat: Pick<ChatRecord, 'name' | 'messages'>,
  shown: ShownVersions,
  t: TFunction,
  language: string,
): Promise<boolean> {
  const path = await invoke('dialog.save', {
    title: t('chat.export.dialogTitle'),
    defaultPath: exportFileName(chat.name),
    filters: [{ name: 'Markdown', extensions: ['md'] }],
  });
  if (typeof path !== 'string' || path === '') return false;
  const contents = chatToMarkdown(
    { title: chat.name, turns: exportedTurns(chat.messages, shown) },
    exportLabels(t, language),
  );
  await invoke('save_text_file', { path, contents });
  return true;
}
