// Which pictures in an agent's answer load by themselves. A picture from anywhere else would let
// whoever serves it see each time the chat is drawn (a tracking pixel), so it waits for the user.
import { appConfig } from '@/lib/app-config';

export type ImageSource =
  /** Loads at once: the agent's own origin, the platform's media host, or a picture inline. */
  | { kind: 'load'; url: string }
  /** Another host: named, and loaded only when the user asks. */
  | { kind: 'ask'; url: string; host: string }
  /** Never loaded: no address, or a scheme that is no picture on the web (javascript:, file:…). */
  | { kind: 'blocked' };

export interface ImageTrust {
  /** The agent's public URL: relative picture paths are read against it. */
  agentUrl: string | undefined;
  /** Origins whose pictures load at once. */
  origins: readonly string[];
}

// Only raster pictures inline in the answer itself; nothing leaves the machine for them.
const INLINE_PICTURE = /^data:image\/(?:png|jpe?g|gif|webp|avif|bmp)[;,]/i;

function absoluteUrl(text: string, base?: string): URL | undefined {
  try {
    return new URL(text, base);
  } catch {
    return undefined;
  }
}

function webOrigin(url: string | undefined): string | undefined {
  const parsed = url === undefined ? undefined : absoluteUrl(url.trim());
  return parsed && (parsed.protocol === 'https:' || parsed.protocol === 'http:')
    ? parsed.origin
    : undefined;
}

/** Pictures of this agent's answers load from its own origin and from the media host. */
export function imageTrustFor(agentUrl: string | undefined): ImageTrust {
  const base = webOrigin(agentUrl) !== undefined ? agentUrl?.trim() : undefined;
  const origins = [webOrigin(base), webOrigin(appConfig.mediaHost)].filter(
    (origin): origin is string => origin !== undefined,
  );
  return { agentUrl: base, origins };
}

/** What becomes of one picture address of an agent's answer. */
export function imageSourceOf(src: string | undefined, trust: ImageTrust): ImageSource {
  const text = src?.trim() ?? '';
  if (text === '') return { kind: 'blocked' };
  if (INLINE_PICTURE.test(text)) return { kind: 'load', url: text };
  const url = absoluteUrl(text, trust.agentUrl);
  if (!url || (url.protocol !== 'https:' && url.protocol !== 'http:')) return { kind: 'blocked' };
  return trust.origins.includes(url.origin)
    ? { kind: 'load', url: url.href }
    : { kind: 'ask', url: url.href, host: url.host };
}

/** The Markdown address rule for answers: inline raster pictures stay, as pictures only. */
export function isInlinePicture(url: string): boolean {
  return INLINE_PICTURE.test(url.trim());
}
