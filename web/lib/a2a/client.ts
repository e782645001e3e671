// An A2A client for one request: the card read fresh, its endpoints rewritten, and one of the two
// bindings chosen by the card's order of preference. The library's factory chooses; both bindings
// are our own (json-rpc.ts, http-json.ts), so every stream is read by one SSE reader and the
// HTTP+JSON form keeps part metadata and file names. The endpoint chosen from the card must lie on
// the agent's own origin, or the client is not built and nothing is sent.
import type { AgentCard } from '@a2a-js/sdk';
import {
  ClientFactory,
  ClientFactoryOptions,
  type Client,
  type TransportFactory,
} from '@a2a-js/sdk/client';
import { agentOriginOf, requireAgentOrigin } from './agent-origin';
import { agentCardUrl, readAgentCard, rewriteAgentCardEndpoints } from './card';
import { httpJsonTransportFactory } from './http-json';
import { jsonRpcTransportFactory } from './json-rpc';

export interface AgentConnection {
  client: Client;
  /** The card that decides streaming: the extended one when the agent offers it. */
  card: AgentCard;
}

/** A binding factory that refuses an endpoint off the agent's origin. */
function confined(factory: TransportFactory, agentOrigin: string | undefined): TransportFactory {
  return {
    protocolName: factory.protocolName,
    create: (endpoint, card) => {
      requireAgentOrigin(endpoint, agentOrigin);
      return factory.create(endpoint, card);
    },
  };
}

export function clientFactory(fetchImpl: typeof fetch, publicUrl: string): ClientFactory {
  const agentOrigin = agentOriginOf(publicUrl);
  return new ClientFactory(
    ClientFactoryOptions.createFrom(ClientFactoryOptions.default, {
      transports: [jsonRpcTransportFactory(fetchImpl), httpJsonTransportFactory(fetchImpl)].map(
        (factory) => confined(factory, agentOrigin),
      ),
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
  const client = await clientFactory(fetchImpl, publicUrl).createFromAgentCard(card);
  return { client, card: finalCard ? await client.getAgentCard() : card };
}
