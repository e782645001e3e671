// The chat input of the chat screen: text, attachments picked with the native dialog, the input
// settings menu with its two switches, and the stop control while a reply is written.
import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, Menu, MessageInput, Switch } from '@/components/ui';
import {
  base64ToBytes,
  isInsideShell,
  localFileUrl,
  pickFiles,
  readFileBase64,
} from '@/lib/bridge';
import { useAppSettings } from '@/lib/prefs';
import type { ChatSettings, PendingAttachment } from '@/lib/sessions';
import { useTheme } from '@/lib/theme';
import { mimeTypeOf } from './message-list/message-content';

const PICTURE_ENDINGS = ['.jpg', '.jpeg', '.png', '.gif', '.webp', '.bmp', '.heic', '.avif'];

export interface InputAttachment {
  id: string;
  name: string;
  kind: 'image' | 'file';
  previewUrl: string | undefined;
  sourcePath: string;
}

export function attachmentKind(name: string): 'image' | 'file' {
  const lower = name.toLowerCase();
  return PICTURE_ENDINGS.some((ending) => lower.endsWith(ending)) ? 'image' : 'file';
}

export function fileNameOf(path: string): string {
  return path.split(/[/\\]/).at(-1) ?? path;
}

function releasePreview(attachment: InputAttachment): void {
  if (attachment.previewUrl?.startsWith('blob:')) URL.revokeObjectURL(attachment.previewUrl);
}

async function previewOf(path: string, name: string): Promise<string | undefined> {
  if (attachmentKind(name) === 'image') {
    try {
      const bytes = base64ToBytes(await readFileBase64(path));
      return URL.createObjectURL(new Blob([bytes], { type: mimeTypeOf(name) }));
    } catch {
      // Falls back to the local-file address below.
    }
  }
  return localFileUrl(path);
}

/** The sent form of the attachments: those with a source path. */
export function sentAttachments(attachments: readonly InputAttachment[]): PendingAttachment[] {
  return attachments
    .filter((attachment) => attachment.sourcePath !== '')
    .map(({ sourcePath, name, kind }) => ({ localPath: sourcePath, name, kind }));
}

export interface ChatInputProps {
  canSend: boolean;
  busy: boolean;
  settings: ChatSettings;
  onSettingsChange: (settings: ChatSettings) => void;
  onSend: (text: string, attachments: InputAttachment[]) => void;
  onStop: () => void;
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
}: ChatInputProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const { data: appSettings } = useAppSettings();
  const [attachments, setAttachments] = useState<InputAttachment[]>([]);
  const [menuOpen, setMenuOpen] = useState(false);
  const [generation, setGeneration] = useState(0);
  const live = useRef(attachments);
  useEffect(() => {
    live.current = attachments;
  }, [attachments]);
  useEffect(() => () => live.current.forEach(releasePreview), []);

  // The menu closes by itself when a reply starts.
  const [wasBusy, setWasBusy] = useState(busy);
  if (busy !== wasBusy) {
    setWasBusy(busy);
    if (busy && menuOpen) setMenuOpen(false);
  }

  const addAttachments = useCallback(async () => {
    const paths = await pickFiles();
    const added = await Promise.all(
      paths.map(async (path): Promise<InputAttachment> => {
        const name = fileNameOf(path);
        return {
          id: crypto.randomUUID(),
          name,
          kind: attachmentKind(name),
          previewUrl: await previewOf(path, name),
          sourcePath: path,
        };
      }),
    );
    if (added.length > 0) setAttachments((current) => [...current, ...added]);
  }, []);

  const remove = (id: string) => {
    setAttachments((current) => {
      current.filter((attachment) => attachment.id === id).forEach(releasePreview);
      return current.filter((attachment) => attachment.id !== id);
    });
  };

  const send = (text: string) => {
    if (text.trim() === '' && attachments.length === 0) return;
    const taken = attachments;
    // The previews go with the send; the message keeps only the paths.
    taken.forEach(releasePreview);
    setAttachments([]);
    setGeneration((value) => value + 1);
    onSend(text, taken);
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
    <MessageInput
      key={generation}
      placeholder={t('chat.input.placeholder')}
      attachLabel={t('chat.input.attach')}
      sendLabel={t('chat.input.send')}
      attachments={attachments}
      onAddAttachment={isInsideShell() ? () => void addAttachments() : undefined}
      onRemoveAttachment={remove}
      footerActions={settingsButton}
      onSend={send}
      sendReplacement={stopButton}
      disabled={!canSend}
      editable={canSend}
      spellCheck={appSettings?.spellCheck ?? true}
    />
  );
}
