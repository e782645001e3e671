// What one send carries: the new user message with its files, and the earlier chat as metadata.
import type { FilePart, MessageSendParams, Part } from '@a2a-js/sdk';
import type { UIMessage } from 'ai';
import { freshId } from './ids';
import { isObject } from './parts';
import type { A2aSessionState } from './session-state';

export type ReadAttachmentForA2a = (
  localPath: string,
  fileName: string,
) => Promise<{ base64: string; mimeType: string } | null | undefined>;

export interface A2aFeatures {
  reasoningEnabled: boolean;
  toolsEnabled: boolean;
}

interface Attachment {
  localPath?: string | undefined;
  name: string;
}

const ATTACHMENTS_ONLY_TEXT = '\u200B';

/** The concatenated text of a chat message's text parts. */
export function chatMessageText(message: UIMessage | undefined): string {
  if (!message || !Array.isArray(message.parts)) return '';
  return message.parts
    .map((part) => (part.type === 'text' && typeof part.text === 'string' ? part.text : ''))
    .join('');
}

function orluneMetadata(message: UIMessage | undefined): Record<string, unknown> {
  const metadata = message?.metadata;
  return isObject(metadata) && isObject(metadata.orlune) ? metadata.orlune : {};
}

export function a2aFeatures(message: UIMessage | undefined): A2aFeatures {
  const features = orluneMetadata(message).a2aFeatures;
  const read = (name: string) => !(isObject(features) && features[name] === false);
  return { reasoningEnabled: read('reasoningEnabled'), toolsEnabled: read('toolsEnabled') };
}

function attachments(message: UIMessage | undefined): Attachment[] {
  const list = orluneMetadata(message).attachments;
  if (!Array.isArray(list)) return [];
  return list.filter(isObject).map((entry) => ({
    localPath:
      typeof entry.localPath === 'string' && entry.localPath !== '' ? entry.localPath : undefined,
    name: typeof entry.name === 'string' ? entry.name : '',
  }));
}

/** The file parts of the message's attachments; one that cannot be read is left out. */
export async function readAttachments(
  message: UIMessage | undefined,
  read: ReadAttachmentForA2a,
): Promise<FilePart[]> {
  const files: FilePart[] = [];
  for (const attachment of attachments(message)) {
    if (!attachment.localPath) continue;
    try {
      const file = await read(attachment.localPath, attachment.name);
      if (file) {
        files.push({
          kind: 'file',
          file: { bytes: file.base64, mimeType: file.mimeType, name: attachment.name },
        });
      }
    } catch {
      // An unreadable attachment is not sent.
    }
  }
  return files;
}

export function buildSendParams(
  messages: UIMessage[],
  files: FilePart[],
  session: A2aSessionState,
  userAgent: string | undefined = (globalThis as { navigator?: { userAgent?: string } }).navigator
    ?.userAgent,
): MessageSendParams {
  const last = messages.at(-1);
  const earlier = messages.slice(0, -1);
  const text = chatMessageText(last);
  const parts: Part[] = [
    {
      kind: 'text',
      text: text === '' && attachments(last).length > 0 ? ATTACHMENTS_ONLY_TEXT : text,
    },
    ...files,
  ];
  return {
    message: {
      messageId: freshId(),
      role: 'user',
      kind: 'message',
      parts,
      ...(session.contextId !== undefined ? { contextId: session.contextId } : {}),
      ...(session.lastTaskId !== undefined ? { taskId: session.lastTaskId } : {}),
    },
    configuration: {
      acceptedOutputModes: ['text/plain', 'text'],
      historyLength: earlier.length,
      blocking: true,
    },
    metadata: {
      messageHistory: earlier.map((message) => ({
        role: message.role,
        id: message.id,
        content: chatMessageText(message),
      })),
      historyCount: earlier.length,
      sessionInfo: {
        totalMessages: earlier.length + 1,
        timestamp: new Date().toISOString(),
        userAgent: userAgent && userAgent !== '' ? userAgent : 'orlune',
      },
    },
  };
}
