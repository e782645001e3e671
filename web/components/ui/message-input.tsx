import { useEffect, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTheme } from '@/lib/theme';
import { AttachmentTile, type MessageAttachment } from './attachment-tile';
import { Button } from './button';
import { DropZone, type FileTransferKind } from './drop-zone';
import { GlassContainer } from './glass-container';
import { GrowingTextField } from './growing-text-field';
import { ensureKitStyles } from './kit-styles';
import { ScrollArea } from './scroll-area';

export interface MessageInputProps {
  placeholder?: string | undefined;
  attachments?: readonly MessageAttachment[] | undefined;
  /** Offered when given: the paperclip button calls it. */
  onAddAttachment?: (() => void) | undefined;
  onRemoveAttachment?: ((id: string) => void) | undefined;
  /** Offered when given: files dropped on the input or pasted into it. */
  onAddFiles?: ((data: DataTransfer, how: FileTransferKind) => void) | undefined;
  /** Shown over the input while files are dragged over it. */
  dropLabel?: string | undefined;
  /** A line above the text field (why dropped files were refused). */
  notice?: ReactNode;
  /** Extra buttons after the paperclip. */
  footerActions?: ReactNode;
  onSend: (text: string) => void;
  /** Shown in the send button's place when given (a stop control while a reply is written). */
  sendReplacement?: ReactNode;
  onChangeText?: ((text: string) => void) | undefined;
  /** The text the field starts with (a kept draft). */
  initialText?: string | undefined;
  editable?: boolean | undefined;
  disabled?: boolean | undefined;
  /** Runs first; preventing the default skips the built-in Enter handling. */
  onKeyDown?: ((event: KeyboardEvent<HTMLTextAreaElement>) => void) | undefined;
  spellCheck?: boolean | undefined;
  liquid?: boolean | undefined;
  sendLabel?: string | undefined;
  attachLabel?: string | undefined;
}

/** The chat input: attachments, a growing text field and the send button. */
// WebKit delivers the Enter that commits a composition after the composition has ended, marked
// only by the legacy key code 229.
function isInputMethodKey(event: KeyboardEvent<HTMLTextAreaElement>): boolean {
  return event.nativeEvent.isComposing || event.keyCode === 229;
}

export function MessageInput({
  placeholder,
  attachments = [],
  onAddAttachment,
  onRemoveAttachment,
  onAddFiles,
  dropLabel,
  notice,
  footerActions,
  onSend,
  sendReplacement,
  onChangeText,
  initialText = '',
  editable = true,
  disabled = false,
  onKeyDown,
  spellCheck = true,
  liquid = false,
  sendLabel,
  attachLabel,
}: MessageInputProps) {
  const { tokens } = useTheme();
  const [text, setText] = useState(initialText);
  const blocked = disabled || !editable;
  const canSend = !blocked && (text.trim() !== '' || attachments.length > 0);

  useEffect(ensureKitStyles, []);

  const change = (next: string) => {
    setText(next);
    onChangeText?.(next);
  };
  const send = () => {
    if (canSend) {
      const sent = text;
      change('');
      onSend(sent);
    }
  };
  const keyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    onKeyDown?.(event);
    if (
      event.defaultPrevented ||
      event.key !== 'Enter' ||
      event.shiftKey ||
      isInputMethodKey(event)
    ) {
      return;
    }
    event.preventDefault();
    send();
  };

  return (
    <DropZone onFiles={blocked ? undefined : onAddFiles} label={dropLabel} radius={18}>
      <GlassContainer
        liquid={liquid}
        radius={18}
        surfaceStyle={{
          display: 'flex',
          flexDirection: 'column',
          gap: 16,
          padding: 16,
          background: liquid ? undefined : tokens.backgrounds.level2,
          cursor: blocked ? 'not-allowed' : undefined,
        }}
      >
        {attachments.length > 0 ? (
          <ScrollArea direction="horizontal" style={{ display: 'flex', gap: 8 }}>
            {attachments.map((attachment) => (
              <AttachmentTile
                key={attachment.id}
                attachment={attachment}
                onRemove={onRemoveAttachment}
              />
            ))}
          </ScrollArea>
        ) : null}
        {notice}
        <GrowingTextField
          value={text}
          onChange={change}
          onKeyDown={keyDown}
          placeholder={placeholder}
          readOnly={!editable}
          disabled={disabled}
          spellCheck={spellCheck}
        />
        <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          {onAddAttachment ? (
            <Button
              variant="neutral"
              size="l"
              icon="Paperclip"
              aria-label={attachLabel}
              disabled={blocked}
              onPress={onAddAttachment}
            />
          ) : null}
          {footerActions}
          <span style={{ flex: 1 }} />
          {sendReplacement ?? (
            <Button
              variant="primary"
              size="l"
              icon="ArrowUp"
              aria-label={sendLabel}
              disabled={blocked || !canSend}
              onPress={send}
            />
          )}
        </div>
      </GlassContainer>
    </DropZone>
  );
}
