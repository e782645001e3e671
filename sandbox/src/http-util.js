// Shared pieces of the sandbox's HTTP surface: the JSON error model, CORS for the app's page
// origins, the same-origin rule of changing console requests, bearer-token checks and query parsing.
import express from 'express';

/** Page origins that may call the agents and the media host from a page (the console API allows none). */
export const PAGE_ORIGINS = ['orlune-app://localhost', 'http://127.0.0.1:1420', 'http://localhost:1420'];

const GRPC_CODES = { 400: 3, 401: 16, 403: 7, 404: 5, 409: 6, 413: 3, 500: 13, 503: 14 };

export class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

export const badRequest = (message) => new HttpError(400, message);
export const notFound = (message) => new HttpError(404, message);

/** Errors are JSON objects in the platform's gateway form: numeric status code, message, details. */
export function sendError(res, status, message) {
  res.status(status).json({ code: GRPC_CODES[status] ?? 2, message, details: [] });
}

export function cors(req, res, next) {
  const origin = req.headers.origin;
  if (origin && PAGE_ORIGINS.includes(origin)) {
    res.setHeader('Access-Control-Allow-Origin', origin);
    res.setHeader('Vary', 'Origin');
    if (req.method === 'OPTIONS') {
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, PATCH, DELETE, OPTIONS');
      res.setHeader(
        'Access-Control-Allow-Headers',
        req.headers['access-control-request-headers'] || 'authorization, content-type, accept',
      );
      res.setHeader('Access-Control-Max-Age', '600');
    }
  }
  if (req.method === 'OPTIONS') {
    res.status(204).end();
    return;
  }
  next();
}

const CHANGING_METHODS = new Set(['POST', 'PUT', 'PATCH', 'DELETE']);

/**
 * The console API takes changing requests only with the Origin of its own origin, as the platform
 * does: a page's fetch cannot send that header, so such calls must travel through the shell.
 */
export function requireOwnOrigin(ownOrigin) {
  return (req, res, next) => {
    if (!CHANGING_METHODS.has(req.method)) return next();
    const origin = req.headers.origin;
    if (origin === ownOrigin) return next();
    sendError(
      res,
      403,
      origin === undefined
        ? `${req.method} needs the Origin header ${ownOrigin}`
        : `${req.method} from origin "${origin}" is not allowed; the Origin must be ${ownOrigin}`,
    );
  };
}

/** Rejects requests without a live access token of the identity service with 401. */
export function requireToken(verifyAccessToken) {
  return async (req, res, next) => {
    try {
      const header = req.headers.authorization ?? '';
      const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
      const identity = match ? await verifyAccessToken(match[1]) : null;
      if (!identity) {
        res.setHeader(
          'WWW-Authenticate',
          match ? 'Bearer error="invalid_token", error_description="The access token is invalid or expired"' : 'Bearer',
        );
        sendError(res, 401, match ? 'access token is invalid or expired' : 'authorization required');
        return;
      }
      req.identity = identity;
      next();
    } catch (err) {
      next(err);
    }
  };
}

/** JSON bodies: malformed text and bodies that are not objects answer 400. */
export function jsonBody() {
  const parse = express.json({ limit: '1mb', strict: false });
  return (req, res, next) => {
    parse(req, res, (err) => {
      if (err) {
        sendError(res, err.status === 413 ? 413 : 400, err.type === 'entity.parse.failed' ? 'malformed JSON body' : err.message);
        return;
      }
      next();
    });
  };
}

export function requireObjectBody(req) {
  const body = req.body;
  if (body === undefined || body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw badRequest('request body must be a JSON object');
  }
  return body;
}

/** The query string as URLSearchParams (repeated keys kept). */
export function queryOf(req) {
  const i = req.originalUrl.indexOf('?');
  return new URLSearchParams(i < 0 ? '' : req.originalUrl.slice(i + 1));
}

function intParam(query, name, fallback, { min, max }) {
  const raw = query.get(name);
  if (raw === null || raw === '') return fallback;
  if (!/^-?\d+$/.test(raw.trim())) throw badRequest(`${name} must be an integer`);
  const value = Number(raw);
  if (value < min || value > max) throw badRequest(`${name} must be between ${min} and ${max}`);
  return value;
}

export function pageParams(query, defaultLimit = 20) {
  return {
    offset: intParam(query, 'offset', 0, { min: 0, max: 1_000_000 }),
    limit: intParam(query, 'limit', defaultLimit, { min: 0, max: 1000 }),
  };
}

export { intParam };

/** Wraps an async handler so thrown HttpErrors become JSON answers and nothing crashes. */
export function handler(fn) {
  return async (req, res, next) => {
    try {
      await fn(req, res, next);
    } catch (err) {
      if (err instanceof HttpError) sendError(res, err.status, err.message);
      else next(err);
    }
  };
}
