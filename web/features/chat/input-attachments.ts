// The attachments of the chat input: what a picked file becomes, its preview, and the sent form.
import { base64ToBytes, localFileUrl, readFileBase64 } from '@/lib/bridge';
import type { PendingAttachment } from '@/lib/sessions';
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

export function releasePreview(attachment: InputAttachment): void {
  if (attachment.previewUrl?.startsWith('blob:')) URL.revokeObjectURL(attachment.previewUrl);
}

async function previewOf(
  path: string,
  name: string,
  readBytes: () => Promise<Uint8Array<ArrayBuffer>>,
): Promise<string | undefined> {
  if (attachmentKind(name) === 'image') {
    try {
      return URL.createObjectURL(new Blob([await readBytes()], { type: mimeTypeOf(name) }));
    } catch {
      // Falls back to the local-file address below.
    }
  }
  return localFileUrl(path);
}

async function attachmentWith(
  path: string,
  name: string,
  readBytes: () => Promise<Uint8Array<ArrayBuffer>>,
): Promise<InputAttachment> {
  return {
    id: crypto.randomUUID(),
    name,
    kind: attachmentKind(name),
    previewUrl: await previewOf(path, name, readBytes),
    sourcePath: path,
  };
}

/** The input's attachment for a file the user picked, with its preview. */
export function inputAttachmentOf(path: string, name = fileNameOf(path)): Promise<InputAttachment> {
  return attachmentWith(path, name, async () => base64ToBytes(await readFileBase64(path)));
}

/** The same for a file whose bytes the page already holds (dropped or pasted), kept at `path`. */
export function inputAttachmentOfBytes(
  path: string,
  name: string,
  bytes: Uint8Array<ArrayBuffer>,
): Promise<InputAttachment> {
  return attachmentWith(path, name, () => Promise.resolve(bytes));
}

/** The sent form of the attachments: those with a source path. */
export function sentAttachments(attachments: readonly InputAttachment[]): PendingAttachment[] {
  return attachments
    .filter((attachment) => attachment.sourcePath !== '')
    .map(({ sourcePath, name, kind }) => ({ localPath: sourcePath, name, kind }));
}
