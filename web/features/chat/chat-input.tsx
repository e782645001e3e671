// The chat input of the chat screen: text, attachments picked with the native dialog, the input
// settings menu with its two switches, and the stop control while a reply is written.
import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, MessageInput, Switch, Text } from '@/components/ui';
import {
  base64ToBytes,
  isInsideShell,
  localFileUrl,
  pickFiles,
  readFileBase64,
} from '@/lib/bridge';
import { useAppSettings } from '@/lib/prefs';
import { useShortcut } from '@/lib/shortcuts';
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

function SettingsRow({
  title,
  description,
  value,
  onToggle,
}: {
  title: string;
  description: string;
  value: boolean;
  onToggle: () => void;
}) {
  return (
    <div
      role="menuitemcheckbox"
      aria-checked={value}
      tabIndex={0}
      onClick={onToggle}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onToggle();
        }
      }}
      style={{
        display: 'flex',
        gap: 12,
        alignItems: 'center',
        padding: '10px 12px',
        cursor: 'pointer',
      }}
    >
      <div style={{ flex: 1, minWidth: 0 }}>
        <Text variant="subheadline" role="label" as="div">
          {title}
        </Text>
        <Text variant="footnote" role="secondary" as="div">
          {description}
        </Text>
      </div>
      <span onClick={(event) => event.stopPropagation()}>
        <Switch value={value} onValueChange={onToggle} aria-label={title} />
      </span>
    </div>
  );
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

  const settingsButton = (
    <div style={{ position: 'relative' }}>
      <IconButton
        label={t('chat.input.settings', 'Input settings')}
        icon="SlidersHorizontal"
        iconColor={tokens.labels.secondary}
        size={32}
        aria-expanded={menuOpen}
        disabled={!canSend}
        onClick={() => setMenuOpen((open) => !open)}
        style={{ borderRadius: 16, opacity: canSend ? 1 : 0.4 }}
      />
      {menuOpen ? (
        <div
          role="menu"
          data-input-settings=""
          style={{
            position: 'absolute',
            bottom: '100%',
            left: 0,
            marginBottom: 8,
            width: 340,
            borderRadius: 16,
            background: tokens.backgrounds.level1,
            boxShadow: '0 8px 24px rgba(0,0,0,0.18)',
            zIndex: 10,
            overflow: 'hidden',
          }}
        >
          <SettingsRow
            title={t('chat.settings.toolCalling.title')}
            description={t('chat.settings.toolCalling.description')}
            value={settings.toolCallingEnabled}
            onToggle={() => toggle('toolCallingEnabled')}
          />
          <SettingsRow
            title={t('chat.settings.answerLogic.title')}
            description={t('chat.settings.answerLogic.description')}
            value={settings.answerLogicEnabled}
            onToggle={() => toggle('answerLogicEnabled')}
          />
          <div style={{ height: 1, background: tokens.fillsVibrant.secondary }} />
        </div>
      ) : null}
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
    </div>
  );
}
