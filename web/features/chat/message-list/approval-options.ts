// The choices of a tool approval request, as the agent sent them in its `options`. They come from
// the agent, so only a short list of short texts (or objects with such a `label`) becomes buttons;
// any other shape leaves the typed answer as the only way to answer.
import type { UIMessage } from 'ai';
import { z } from 'zod';

export const MAX_APPROVAL_CHOICES = 6;
export const MAX_APPROVAL_LABEL = 60;

const label = z.string().trim().min(1).max(MAX_APPROVAL_LABEL);
const option = z.union([label, z.object({ label }).transform((value) => value.label)]);
const options = z
  .array(option)
  .min(1)
  .max(MAX_APPROVAL_CHOICES)
  .refine((labels) => new Set(labels).size === labels.length);

const metadata = z.object({ a2a: z.object({ toolApprovalOptions: z.unknown() }) });

/** The labels to offer as buttons, or undefined when the options are missing or of another shape. */
export function approvalChoices(message: UIMessage | undefined): string[] | undefined {
  if (message?.role !== 'assistant') return undefined;
  const carried = metadata.safeParse(message.metadata);
  if (!carried.success) return undefined;
  const parsed = options.safeParse(carried.data.a2a.toolApprovalOptions);
  return parsed.success ? parsed.data : undefined;
}
