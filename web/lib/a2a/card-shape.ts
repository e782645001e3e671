// The members of an agent's card that name its bindings, checked before the client library reads
// them: on a wrong type the library fails with an error that names nothing. The endpoint addresses
// are left to the agent-origin check, which refuses anything but an address on the agent's own
// origin; every other member is kept as the agent wrote it.
import type { AgentCard } from '@a2a-js/sdk';
import { z } from 'zod';

const cardShape = z.looseObject({
  preferredTransport: z.string().optional(),
  additionalInterfaces: z.array(z.looseObject({ transport: z.string() })).optional(),
});

const KINDS: Record<string, string> = { string: 'text', object: 'an object', array: 'a list' };

/** Where in the card an issue lies, as "additionalInterfaces[0].transport". */
function memberPath(path: readonly PropertyKey[]): string {
  return path
    .map((key, index) =>
      typeof key === 'number' ? `[${String(key)}]` : `${index ? '.' : ''}${String(key)}`,
    )
    .join('');
}

/** The card when its binding members have their types; else an error naming the first that has not. */
export function checkAgentCard(card: unknown, cardUrl: string): AgentCard {
  const result = cardShape.safeParse(card);
  if (result.success) return result.data as unknown as AgentCard;
  const issue = result.error.issues[0];
  if (!issue || issue.path.length === 0) {
    throw new Error(`The Agent Card from ${cardUrl} is not a JSON object`);
  }
  const expected =
    issue.code === 'invalid_type' ? (KINDS[issue.expected] ?? issue.expected) : 'valid';
  throw new Error(
    `The Agent Card from ${cardUrl} is not valid: ${memberPath(issue.path)} must be ${expected}`,
  );
}
