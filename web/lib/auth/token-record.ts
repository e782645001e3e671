// The token record: what the client keeps after a sign-in, and its tolerant reading.

export type UserProfile = Record<string, unknown>;

export interface TokenRecord {
  /** The bearer token; "" when only a refresh token is known. */
  accessToken: string;
  refreshToken?: string;
  idToken?: string;
  /** Expiry of the access token, whole seconds since the Unix epoch. */
  expiresAt?: number;
  tokenType?: string;
  scope?: string;
  /** The identity token's claims without the protocol claims. */
  profile?: UserProfile;
}

type Source = Record<string, unknown>;

function text(source: Source, camel: string, snake: string): string | undefined {
  const value = source[camel] ?? source[snake];
  return typeof value === 'string' ? value : undefined;
}

function expiry(source: Source): number | undefined {
  const value = source.expiresAt ?? source.expires_at;
  if (typeof value === 'number') {
    return Number.isFinite(value) ? value : undefined;
  }
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : undefined;
  }
  return undefined;
}

function isObject(value: unknown): value is Source {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Reads a stored record tolerantly: snake-case names are accepted, fields of the wrong type are
 * dropped, and a record with neither an access nor a refresh token counts as none.
 */
export function readTokenRecord(value: unknown): TokenRecord | null {
  if (!isObject(value)) {
    return null;
  }
  const accessToken = text(value, 'accessToken', 'access_token');
  const refreshToken = text(value, 'refreshToken', 'refresh_token');
  if (!accessToken && !refreshToken) {
    return null;
  }
  const record: TokenRecord = { accessToken: accessToken ?? '' };
  if (refreshToken !== undefined) record.refreshToken = refreshToken;
  const idToken = text(value, 'idToken', 'id_token');
  if (idToken !== undefined) record.idToken = idToken;
  const expiresAt = expiry(value);
  if (expiresAt !== undefined) record.expiresAt = expiresAt;
  const tokenType = text(value, 'tokenType', 'token_type');
  if (tokenType !== undefined) record.tokenType = tokenType;
  if (typeof value.scope === 'string') record.scope = value.scope;
  if (isObject(value.profile)) record.profile = { ...value.profile };
  return record;
}

/** Parses the stored JSON text; unreadable text counts as no record. */
export function parseTokenRecord(stored: string | null | undefined): TokenRecord | null {
  if (stored === null || stored === undefined) {
    return null;
  }
  try {
    return readTokenRecord(JSON.parse(stored));
  } catch {
    return null;
  }
}

export function copyTokenRecord(record: TokenRecord): TokenRecord {
  return structuredClone(record);
}
