import type { UIMessage } from 'ai';
import type { ExportedTurn } from '@/lib/chat-export';
import {
  attachmentsOf,
  messageVersions,
  reasoningStateText,
  reasoningSteps,
  requestErrorOf,
  textsOf,
  ZERO_WIDTH_SPACE,
} from '../message-list/message-content';
import type { ShownVersions } from '../shown-versions';

function timeOf(message: UIMessage): string | undefined {
  const metadata = message.metadata as
    { orlune?: { sentAt?: unknown; answeredAt?: unknown } } | undefined;
  const time = metadata?.orlune?.sentAt ?? metadata?.orlune?.answeredAt;
  return typeof time === 'string' ? time : undefined;
}

/** The chat's turns as exported: each answer in the version on screen (the newest by default). */
export function exportedTurns(
  messages: readonly UIMessage[],
  shown: ShownVersions,
): ExportedTurn[] {
  return messages.flatMap((message): ExportedTurn[] => {
    if (message.role !== 'user' && message.role !== 'assistant') return [];
    const versions = messageVersions(message);
    const index = Math.min(Math.max(shown.get(message.id) ?? versions.length, 1), versions.length);
    const parts = versions[index - 1] ?? [];
    return [
      {
        role: message.role,
        time: timeOf(message),
        text: textsOf(parts).join('\n\n').replaceAll(ZERO_WIDTH_SPACE, ''),
        reasoning: message.role === 'assistant' ? reasoningStateText(message, parts) : '',
        tools: reasoningSteps(message).flatMap((step) =>
          step.kind === 'data' ? [step.name || step.id] : [],
        ),
        attachments: attachmentsOf(message).map((attachment) => attachment.name),
        error: requestErrorOf(message),
      },
    ];
  });
}
