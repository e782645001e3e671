// The chat input of the chat screen: text, attachments picked with the native dialog, dropped on
// the input or pasted into it, the input settings menu with its two switches, and the stop
// control while a reply is written.
import { useCallback, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, Menu, MessageInput, Switch } from '@/components/ui';
import { isInsideShell, pickFiles } from '@/lib/bridge';
import { useAppSettings } from '@/lib/prefs';
import type { ChatSettings } from '@/lib/sessions';
import { useShortcut } from '@/lib/shortcuts';
import { useTheme } from '@/lib/theme';
import { inputAttachmentOf, type InputAttachment } from './input-attachments';
import { TransferRefusals } from './transfer-refusals';
import { useInputContents } from './use-input-contents';
import { useTransferredFiles } from './use-transferred-files';

export {
  attachmentKind,
  fileNameOf,
  sentAttachments,
  type InputAttachment,
} from './input-attachments';

export interface ChatInputProps {
  canSend: boolean;
  busy: boolean;
  settings: ChatSettings;
  onSettingsChange: (settings: ChatSettings) => void;
  onSend: (text: string, attachments: InputAttachment[]) => void;
  onStop: () => void;
  /** Where the unsent text and attachments are kept (none without it). */
  draftId?: string | undefined;
}

/** The column the input sits in under the messages. */
export const INPUT_COLUMN_STYLE: CSSProperties = {
  maxWidth: 800,
  width: '100%',
  margin: '0 auto',
  padding: '8px 24px 16px',
  boxSizing: 'border-box',
};

export function ChatInput({
  canSend,
  busy,
  settings,
  onSettingsChange,
  onSend,
  onStop,
  draftId,
}: ChatInputProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const { data: appSettings } = useAppSettings();
  const contents = useInputContents(draftId);
  const { attachments, add } = contents;
  const transfers = useTransferredFiles(add);
  const [menuOpen, setMenuOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useShortcut('focusInput', () => box.current?.querySelector('textarea')?.focus());

  // The menu closes by itself when a reply starts.
  const [wasBusy, setWasBusy] = useState(busy);
  if (busy !== wasBusy) {
    setWasBusy(busy);
    if (busy && menuOpen) setMenuOpen(false);
  }

  const addAttachments = useCallback(async () => {
    const paths = await pickFiles();
    add(await Promise.all(paths.map((path) => inputAttachmentOf(path))));
  }, [add]);

  const send = (text: string) => {
    if (text.trim() === '' && attachments.length === 0) return;
    transfers.clear();
    onSend(text, contents.take());
  };

  const toggle = (key: keyof ChatSettings) =>
    onSettingsChange({ ...settings, [key]: !settings[key] });

  const settingEntry = (key: keyof ChatSettings, name: 'toolCalling' | 'answerLogic') => ({
    id: key,
    label: t(`chat.settings.${name}.title`),
    description: t(`chat.settings.${name}.description`),
    checked: settings[key],
    trailing: <Switch value={settings[key]} decorative />,
    onSelect: () => toggle(key),
  });

  // The two switches stay open under the pointer and the keyboard alike: each choice toggles.
  const settingsButton = (
    <div data-input-settings-anchor="">
      <Menu
        open={menuOpen}
        onOpenChange={setMenuOpen}
        side="top"
        align="start"
        closeOnSelect={false}
        liquid={false}
        minWidth={340}
        label={t('chat.input.settings', 'Input settings')}
        entries={[
          settingEntry('toolCallingEnabled', 'toolCalling'),
          settingEntry('answerLogicEnabled', 'answerLogic'),
        ]}
        anchor={
          <IconButton
            label={t('chat.input.settings', 'Input settings')}
            icon="SlidersHorizontal"
            iconColor={tokens.labels.secondary}
            size={32}
            aria-haspopup="menu"
            aria-expanded={menuOpen}
            disabled={!canSend}
            onClick={() => setMenuOpen((open) => !open)}
            style={{ borderRadius: 16, opacity: canSend ? 1 : 0.4 }}
          />
        }
      />
    </div>
  );

  const stopButton = busy ? (
    <button
      type="button"
      aria-label={t('chat.stop')}
      data-stop=""
      onClick={onStop}
      style={{
        width: 40,
        height: 40,
        border: 'none',
        borderRadius: 20,
        background: tokens.fillsOpaque.secondary,
        cursor: 'pointer',
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      <span style={{ width: 10, height: 10, borderRadius: 2, background: tokens.labels.primary }} />
    </button>
  ) : null;

  return (
    <div ref={box} data-chat-input="" style={{ display: 'contents' }}>
      <MessageInput
        key={contents.generation}
        initialText={contents.initialText}
        onChangeText={contents.changeText}
        placeholder={t('chat.input.placeholder')}
        attachLabel={t('chat.input.attach')}
        sendLabel={t('chat.input.send')}
        attachments={attachments}
        onAddAttachment={isInsideShell() ? () => void addAttachments() : undefined}
        onAddFiles={isInsideShell() ? transfers.take : undefined}
        dropLabel={t('chat.input.dropFiles')}
        notice={<TransferRefusals messages={transfers.messages} />}
        onRemoveAttachment={contents.remove}
        footerActions={settingsButton}
        onSend={send}
        sendReplacement={stopButton}
        disabled={!canSend}
        editable={canSend}
        spellCheck={appSettings?.spellCheck ?? true}
      />
    </div>
  );
}
