// Where an agent's card lives, how it is read, and how endpoints on internal hosts are replaced by
// the agent's public address.
import type { AgentCard } from '@a2a-js/sdk';
import { MAX_CARD_SIZE, readBoundedText } from './bounded-body';
import { checkAgentCard } from './card-shape';

export const AGENT_CARD_PATH = '/.well-known/agent.json';

/** The page's own origin, when it has one that addresses can be taken against. */
export function pageOrigin(): string | undefined {
  const location = (globalThis as { location?: { origin?: string } }).location;
  return location?.origin && location.origin !== 'null' ? location.origin : undefined;
}

function isAbsoluteHttp(url: string): boolean {
  return url.startsWith('http://') || url.startsWith('https://');
}

function resolveAgainstPage(url: string): string {
  if (isAbsoluteHttp(url)) return url;
  const origin = pageOrigin();
  return origin ? new URL(url, origin).href : url;
}

function withoutOneTrailingSlash(text: string): string {
  return text.endsWith('/') ? text.slice(0, -1) : text;
}

/** The card URL of a public URL: path + card path, then the query when there was one. */
export function agentCardUrl(publicUrl: string): string {
  const base = withoutOneTrailingSlash(publicUrl.trim());
  const question = base.indexOf('?');
  const path = question >= 0 ? base.slice(0, question) : base;
  const query = question >= 0 ? base.slice(question + 1) : undefined;
  return resolveAgainstPage(`${path}${AGENT_CARD_PATH}${query !== undefined ? `?${query}` : ''}`);
}

const LOCAL_HOSTS = new Set(['localhost', '127.0.0.1', '[::1]']);

/**
 * On a development server (the page served over http(s) from a loopback host), a public URL on
 * the console API's origin becomes a path on the page's own origin, which the server relays.
 */
export function developmentPublicUrl(
  publicUrl: string,
  consoleApiOrigin: string,
  page: { protocol: string; hostname: string } | undefined = (
    globalThis as { location?: { protocol: string; hostname: string } }
  ).location,
): string {
  if (publicUrl.includes('127.0.0.1')) return publicUrl;
  if (!page || (page.protocol !== 'http:' && page.protocol !== 'https:')) return publicUrl;
  if (!LOCAL_HOSTS.has(page.hostname)) return publicUrl;
  let url: URL;
  let api: URL;
  try {
    url = new URL(publicUrl);
    api = new URL(consoleApiOrigin);
  } catch {
    return publicUrl;
  }
  if (url.origin !== api.origin) return publicUrl;
  const rest = `${url.pathname === '/' ? '' : url.pathname}${url.search}${url.hash}`;
  return rest === '' ? '/' : rest;
}

function isInternalAgentHost(url: unknown): boolean {
  if (typeof url !== 'string') return false;
  let host: string;
  try {
    host = new URL(url).hostname;
  } catch {
    return false;
  }
  return host.includes('.internal.') || host.includes('-agent.public.');
}

/** The card with its endpoints on internal agent hosts replaced by the public URL. */
export function rewriteAgentCardEndpoints(card: AgentCard, publicUrl: string): AgentCard {
  const trimmed = withoutOneTrailingSlash(publicUrl.trim());
  if (trimmed === '') return card;
  const target = resolveAgainstPage(trimmed).replace(/\/+$/, '');
  const rewritten: AgentCard = { ...card };
  if (isInternalAgentHost(card.url)) rewritten.url = target;
  if (Array.isArray(card.additionalInterfaces)) {
    rewritten.additionalInterfaces = card.additionalInterfaces.map((entry) =>
      entry && isInternalAgentHost(entry.url) ? { ...entry, url: target } : entry,
    );
  }
  return rewritten;
}

/** Reads the card at exactly the given URL through the given fetch, up to MAX_CARD_SIZE. */
export async function readAgentCard(cardUrl: string, fetchImpl: typeof fetch): Promise<AgentCard> {
  const response = await fetchImpl(cardUrl, {
    method: 'GET',
    headers: { Accept: 'application/json' },
  });
  if (!response.ok) {
    throw new Error(`Failed to fetch Agent Card from ${cardUrl}: ${response.status}`);
  }
  const text = await readBoundedText(response, MAX_CARD_SIZE, `The Agent Card from ${cardUrl}`);
  return checkAgentCard(JSON.parse(text), cardUrl);
}
