import { useRef, useState, type ClipboardEvent, type DragEvent, type ReactNode } from 'react';
import { FONT_FAMILY, useTheme } from '@/lib/theme';
import { withAlpha } from './color';

export type FileTransferKind = 'drop' | 'paste';

export interface DropZoneProps {
  /** Takes the files of a drop or paste; without it drops and pastes keep their usual effect. */
  onFiles?: ((data: DataTransfer, how: FileTransferKind) => void) | undefined;
  /** Shown over the zone while files are dragged over it. */
  label?: string | undefined;
  radius: number;
  children: ReactNode;
}

function carriesFiles(data: DataTransfer | null | undefined): data is DataTransfer {
  return !!data && Array.from(data.types).includes('Files');
}

/**
 * Takes files dropped on its content or pasted into it, marked by a visible target while they are
 * dragged over. Text and links dropped or pasted go their usual way (into the text field).
 */
export function DropZone({ onFiles, label, radius, children }: DropZoneProps) {
  const { tokens } = useTheme();
  const [over, setOver] = useState(false);
  // Entering a child leaves the parent: the target goes only when the last one is left.
  const depth = useRef(0);

  const accepts = (event: DragEvent<HTMLDivElement>) => {
    if (!onFiles || !carriesFiles(event.dataTransfer)) return false;
    event.preventDefault();
    return true;
  };
  const enter = (event: DragEvent<HTMLDivElement>) => {
    if (!accepts(event)) return;
    depth.current += 1;
    setOver(true);
  };
  const dragOver = (event: DragEvent<HTMLDivElement>) => {
    if (accepts(event)) event.dataTransfer.dropEffect = 'copy';
  };
  const leave = (event: DragEvent<HTMLDivElement>) => {
    if (!accepts(event)) return;
    depth.current = Math.max(0, depth.current - 1);
    if (depth.current === 0) setOver(false);
  };
  const drop = (event: DragEvent<HTMLDivElement>) => {
    if (!accepts(event)) return;
    depth.current = 0;
    setOver(false);
    onFiles?.(event.dataTransfer, 'drop');
  };
  const paste = (event: ClipboardEvent<HTMLDivElement>) => {
    if (!onFiles || !carriesFiles(event.clipboardData)) return;
    event.preventDefault();
    onFiles(event.clipboardData, 'paste');
  };

  return (
    <div
      data-drop-zone=""
      style={{ position: 'relative' }}
      onDragEnter={enter}
      onDragOver={dragOver}
      onDragLeave={leave}
      onDrop={drop}
      onPaste={paste}
    >
      {children}
      {over ? (
        <div
          data-drop-target=""
          aria-hidden="true"
          style={{
            position: 'absolute',
            inset: 0,
            borderRadius: radius,
            border: `2px dashed ${tokens.controls.tint}`,
            background: withAlpha(tokens.backgrounds.level2, 0.94),
            color: tokens.controls.tint,
            fontFamily: FONT_FAMILY,
            fontSize: 14,
            fontWeight: 600,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            pointerEvents: 'none',
          }}
        >
          {label}
        </div>
      ) : null}
    </div>
  );
}
