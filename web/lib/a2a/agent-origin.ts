// The agent's card is the agent's own word, and agents are written by others: every request of a
// chat (card, extended card, send, stream, reconnect, task read) goes only to the origin of the
// public address that the platform gave for the agent, so the user's token and the conversation
// never reach a host the card merely names.
import { agentCardUrl, pageOrigin } from './card';

export class ForeignEndpointError extends Error {
  constructor(endpoint: string, agentOrigin: string | undefined) {
    super(foreignEndpointText(endpoint, agentOrigin));
    this.name = 'ForeignEndpointError';
  }
}

function foreignEndpointText(endpoint: string, agentOrigin: string | undefined): string {
  if (agentOrigin === undefined) {
    return `The agent's address is not a web address, so nothing was sent to ${endpoint}.`;
  }
  const target = originOf(endpoint);
  return target === undefined
    ? `The agent's card names "${endpoint}", which is not an address on the agent's own ${agentOrigin}; nothing was sent there.`
    : `The agent's card points to ${target}, not to the agent's own address ${agentOrigin}; nothing was sent there.`;
}

/**
 * Scheme and host (with its port unless it is the scheme's default) of an address, relative ones
 * taken against the page as a fetch would; nothing when it is no address.
 */
export function originOf(url: string): string | undefined {
  try {
    const parsed = new URL(url, pageOrigin());
    return parsed.host === '' ? undefined : `${parsed.protocol}//${parsed.host}`;
  } catch {
    return undefined;
  }
}

/** The origin every request of a chat with this agent must go to. */
export function agentOriginOf(publicUrl: string): string | undefined {
  return originOf(agentCardUrl(publicUrl));
}

/** Throws a ForeignEndpointError unless the address lies on the agent's origin. */
export function requireAgentOrigin(endpoint: unknown, agentOrigin: string | undefined): void {
  const text = typeof endpoint === 'string' ? endpoint : String(endpoint);
  if (agentOrigin === undefined || typeof endpoint !== 'string' || originOf(text) !== agentOrigin) {
    throw new ForeignEndpointError(text, agentOrigin);
  }
}
