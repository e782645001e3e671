// An A2A client for one request: the card read fresh, its endpoints rewritten, and one of the two
// bindings chosen by the card's order of preference. The library's factory chooses; both bindings
// are our own (json-rpc.ts, http-json.ts), so every stream is read by one SSE reader and the
// HTTP+JSON form keeps part metadata and file names.
import type { AgentCard } from '@a2a-js/sdk';
import { ClientFactory, ClientFactoryOptions, type Client } from '@a2a-js/sdk/client';
import { agentCardUrl, readAgentCard, rewriteAgentCardEndpoints } from './card';
import { httpJsonTransportFactory } from './http-json';
import { jsonRpcTransportFactory } from './json-rpc';

export interface AgentConnection {
  client: Client;
  /** The card that decides streaming: the extended one when the agent offers it. */
  card: AgentCard;
}

export function clientFactory(fetchImpl: typeof fetch): ClientFactory {
  return new ClientFactory(
    ClientFactoryOptions.createFrom(ClientFactoryOptions.default, {
      transports: [jsonRpcTransportFactory(fetchImpl), httpJsonTransportFactory(fetchImpl)],
    }),
  );
}

/** Reads and rewrites the card, builds the client and, unless skipped, reads the final card. */
export async function connectToAgent(
  publicUrl: string,
  fetchImpl: typeof fetch,
  { finalCard }: { finalCard: boolean },
): Promise<AgentConnection> {
  const card = rewriteAgentCardEndpoints(
    await readAgentCard(agentCardUrl(publicUrl), fetchImpl),
    publicUrl,
  );
  const client = await clientFactory(fetchImpl).createFromAgentCard(card);
  return { client, card: finalCard ? await client.getAgentCard() : card };
}
