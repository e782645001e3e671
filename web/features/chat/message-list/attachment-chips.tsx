import { useEffect, useState } from 'react';
import { AttachmentTile } from '@/components/ui';
import { base64ToBytes, isInsideShell, openUrl, readFileBase64 } from '@/lib/bridge';
import { fileUrlOf, mimeTypeOf, type SentAttachment } from './message-content';

type Preview = { state: 'loading' } | { state: 'ready'; url: string } | { state: 'failed' };

/** A picture read from disk into an in-memory URL, released when the chip goes away. */
function usePicturePreview(attachment: SentAttachment): Preview {
  const wanted = attachment.kind === 'image' && isInsideShell();
  const [preview, setPreview] = useState<Preview>(
    wanted ? { state: 'loading' } : { state: 'failed' },
  );
  useEffect(() => {
    if (!wanted) return undefined;
    let live = true;
    let url: string | undefined;
    readFileBase64(attachment.localPath).then(
      (base64) => {
        const bytes = base64ToBytes(base64);
        url = URL.createObjectURL(new Blob([bytes], { type: mimeTypeOf(attachment.name) }));
        if (live) setPreview({ state: 'ready', url });
        else URL.revokeObjectURL(url);
      },
      () => {
        if (live) setPreview({ state: 'failed' });
      },
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [wanted, attachment.localPath, attachment.name]);
  return preview;
}

function openAsFile(path: string): void {
  // The shell's opener admits no "file:" addresses, so this is refused there; outside it nothing is tried.
  if (!isInsideShell()) return;
  openUrl(fileUrlOf(path), { fallback: 'none' }).catch(() => {});
}

function AttachmentChip({ attachment }: { attachment: SentAttachment }) {
  const preview = usePicturePreview(attachment);
  if (preview.state === 'loading') {
    return <div data-attachment="loading" style={{ width: 96, height: 96, borderRadius: 10 }} />;
  }
  return (
    <button
      type="button"
      aria-label={attachment.name}
      onClick={() => openAsFile(attachment.localPath)}
      style={{ padding: 0, border: 'none', background: 'transparent', cursor: 'pointer' }}
    >
      <AttachmentTile
        attachment={{
          id: attachment.localPath,
          name: attachment.name,
          kind: preview.state === 'ready' ? 'image' : 'file',
          previewUrl: preview.state === 'ready' ? preview.url : undefined,
        }}
      />
    </button>
  );
}

export function AttachmentChips({ attachments }: { attachments: readonly SentAttachment[] }) {
  return (
    <div
      data-attachments=""
      style={{ display: 'flex', flexWrap: 'wrap', gap: 8, justifyContent: 'flex-end' }}
    >
      {attachments.map((attachment, index) => (
        <AttachmentChip key={`${attachment.localPath}-${index}`} attachment={attachment} />
      ))}
    </div>
  );
}
