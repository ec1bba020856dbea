// JSON answers of the REST API: a handler throws `ApiError` for a refusal and
// the wrapper turns it into the status and `{code, ...}` body the page reads.
import type { IncomingMessage } from 'node:http';
import { sendJson } from '../http';
import type { Handler, RouteRequest } from '../server';

export class ApiError extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    readonly extra: Readonly<Record<string, unknown>> = {},
  ) {
    super(`${status} ${code}`);
  }
}

// Declared as functions (not arrow constants) so that the compiler treats
// code after a call as unreachable.
export function fail(status: number, code: string, extra?: Readonly<Record<string, unknown>>): never {
  throw new ApiError(status, code, extra);
}

// 429 with the seconds to wait, rounded up so that waiting that long is enough.
export function tooMany(waitMs: number, code = 'rate'): never {
  return fail(429, code, { retryIn: Math.max(1, Math.ceil(waitMs / 1000)) });
}

const SAFE_METHODS = new Set(['GET', 'HEAD']);

// Browsers name the origin of every cross-site write; a request from
// another site never reaches a handler that changes state, whatever cookies
// it carries.
export function refuseForeignOrigin(req: IncomingMessage): void {
  if (SAFE_METHODS.has(req.method ?? 'GET')) return;
  if (req.headers['sec-fetch-site'] === 'cross-site') fail(403, 'origin');
  const origin = req.headers.origin;
  if (origin === undefined) return;
  let host: string;
  try {
    host = new URL(origin).host;
  } catch {
    return fail(403, 'origin');
  }
  if (host !== req.headers.host) fail(403, 'origin');
}

export function apiRoute(handler: Handler): Handler {
  return async (request: RouteRequest) => {
    try {
      refuseForeignOrigin(request.req);
      await handler(request);
    } catch (error) {
      if (!(error instanceof ApiError) || request.res.headersSent) throw error;
      sendJson(request.res, error.status, { ...error.extra, code: error.code });
    }
  };
}
