// Files the user dropped on the chat input or pasted into it. The page holds their bytes; the
// shell keeps them and answers a path, so from then on they are attachments like picked files.
// A folder, a file past the size limit, or one that cannot be read or kept is refused by name.
import { MAX_FILE_BYTES, storeDroppedFile } from '@/lib/bridge';
import { inputAttachmentOfBytes, type InputAttachment } from './input-attachments';

export type TransferKind = 'drop' | 'paste';

/** Why a transferred file did not become an attachment. */
export type TransferRefusal =
  | { reason: 'folder'; name: string }
  | { reason: 'tooLarge'; name: string }
  | { reason: 'failed'; name: string; message: string };

export interface TransferredFile {
  file: File;
  name: string;
}

// Clipboard pictures (a screenshot) come as "image.png" or without a name at all.
const CLIPBOARD_PICTURE = /^(image\.[a-z0-9]+)?$/i;

const PICTURE_EXTENSIONS: Record<string, string> = { 'image/jpeg': 'jpg', 'image/svg+xml': 'svg' };

function pictureExtension(type: string): string {
  return PICTURE_EXTENSIONS[type] ?? type.slice('image/'.length).replace(/[^a-z0-9]/gi, '');
}

/**
 * The files a drop or paste carries, each with the name it is attached under, and the names of
 * the folders among them. A pasted clipboard picture is named `pastedPicture` with the extension
 * of its type.
 */
export function transferredFiles(
  data: DataTransfer,
  how: TransferKind,
  pastedPicture: string,
): { files: TransferredFile[]; folders: string[] } {
  const files: TransferredFile[] = [];
  const folders: string[] = [];
  const items = Array.from(data.items ?? []).filter((item) => item.kind === 'file');
  const entries = items.length > 0 ? items : Array.from(data.files).map((file) => ({ file }));
  for (const entry of entries) {
    const file = 'getAsFile' in entry ? entry.getAsFile() : entry.file;
    if (!file) continue;
    if ('webkitGetAsEntry' in entry && entry.webkitGetAsEntry?.()?.isDirectory) {
      folders.push(file.name);
      continue;
    }
    const clipboardPicture =
      how === 'paste' && file.type.startsWith('image/') && CLIPBOARD_PICTURE.test(file.name);
    const name = clipboardPicture ? `${pastedPicture}.${pictureExtension(file.type)}` : file.name;
    files.push({ file, name });
  }
  return { files, folders };
}

/** Reads the file, has the shell keep it, and answers the attachment or why it was refused. */
export async function attachTransferred({
  file,
  name,
}: TransferredFile): Promise<InputAttachment | TransferRefusal> {
  if (file.size > MAX_FILE_BYTES) return { reason: 'tooLarge', name };
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch {
    // What cannot be read from a drop is a folder (where the entry could not tell).
    return { reason: 'folder', name };
  }
  try {
    return await inputAttachmentOfBytes(await storeDroppedFile(name, bytes), name, bytes);
  } catch (error) {
    return {
      reason: 'failed',
      name,
      message: error instanceof Error ? error.message : String(error),
    };
  }
}
