// The HTTP server: a small router that feature modules register their routes
// with, the request log, and the answers for unknown paths.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo, Socket } from 'node:net';
import type { Database } from 'better-sqlite3';
import type { Mailbox } from './accounts/mailbox';
import type { Bundle } from './bundle';
import { isClientGone, sendJson, sendText } from './http';
import { CLIENT_GONE, requestLine, type LogSink } from './log';
import type { Presence } from './people/presence';

export interface RouteRequest {
  readonly req: IncomingMessage;
  readonly res: ServerResponse;
  readonly method: string;
  // The raw path, not percent-decoded and not normalised: routes compare
  // segments byte for byte, so "%2e%2e" is never "..".
  readonly path: string;
  readonly query: URLSearchParams;
  readonly params: Readonly<Record<string, string>>;
}

export type Handler = (request: RouteRequest) => void | Promise<void>;

interface Route {
  readonly methods: ReadonlySet<string>;
  readonly segments: readonly string[];
  readonly handler: Handler;
}

type Match =
  | { readonly kind: 'found'; readonly handler: Handler; readonly params: Record<string, string> }
  | { readonly kind: 'wrong-method'; readonly allowed: readonly string[] }
  | { readonly kind: 'none' };

export class Router {
  private readonly routes: Route[] = [];

  // pattern: "/a/b" or "/s/:slug"; a ":name" segment matches one non-empty
  // path segment.
  add(methods: readonly string[], pattern: string, handler: Handler): void {
    if (!pattern.startsWith('/')) throw new Error(`route pattern must start with "/": ${pattern}`);
    this.routes.push({ methods: new Set(methods), segments: pattern.split('/').slice(1), handler });
  }

  // GET routes answer HEAD too (node leaves the body out by itself).
  get(pattern: string, handler: Handler): void {
    this.add(['GET', 'HEAD'], pattern, handler);
  }

  post(pattern: string, handler: Handler): void {
    this.add(['POST'], pattern, handler);
  }

  put(pattern: string, handler: Handler): void {
    this.add(['PUT'], pattern, handler);
  }

  patch(pattern: string, handler: Handler): void {
    this.add(['PATCH'], pattern, handler);
  }

  delete(pattern: string, handler: Handler): void {
    this.add(['DELETE'], pattern, handler);
  }

  match(method: string, path: string): Match {
    const segments = path.split('/').slice(1);
    const allowed = new Set<string>();
    for (const route of this.routes) {
      const params = matchSegments(route.segments, segments);
      if (!params) continue;
      if (route.methods.has(method)) return { kind: 'found', handler: route.handler, params };
      for (const m of route.methods) allowed.add(m);
    }
    return allowed.size > 0 ? { kind: 'wrong-method', allowed: [...allowed] } : { kind: 'none' };
  }
}

function matchSegments(pattern: readonly string[], segments: readonly string[]): Record<string, string> | null {
  if (pattern.length !== segments.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < pattern.length; i++) {
    const want = pattern[i] ?? '';
    const got = segments[i] ?? '';
    if (want.startsWith(':')) {
      if (got === '') return null;
      params[want.slice(1)] = got;
    } else if (want !== got) {
      return null;
    }
  }
  return params;
}

export function isApiPath(path: string): boolean {
  return path === '/api' || path.startsWith('/api/');
}

export function notFound(request: Pick<RouteRequest, 'res' | 'path'>): void {
  if (isApiPath(request.path)) sendJson(request.res, 404, { code: 'not_found' });
  else sendText(request.res, 404, 'Not found\n');
}

// What every feature module is handed when it registers its routes.
export interface ServiceContext {
  readonly bundle: Bundle;
  readonly db: Database;
  readonly log: LogSink;
  readonly shellScript: string | undefined;
  // Development mode: /dev/* routes, the local mailbox, simulated providers.
  readonly dev: boolean;
  // Quick entry into the open space without an invitation.
  readonly openJoin: boolean;
  // Spaces one account may create; 0 turns creation off.
  readonly spaceLimit: number;
  // Epoch milliseconds; tests hand in a clock they move by hand.
  readonly now: () => number;
  readonly mailbox: Mailbox;
  readonly presence: Presence;
  // The service's own address (http://127.0.0.1:port), known once listening.
  readonly origin: () => string;
}

export type RouteModule = (router: Router, context: ServiceContext) => void;

export function createRequestListener(router: Router, log: LogSink) {
  return (req: IncomingMessage, res: ServerResponse): void => {
    const method = req.method ?? 'GET';
    const target = req.url ?? '/';
    const cut = target.search(/[?#]/u);
    const path = cut === -1 ? target : target.slice(0, cut);
    const query = new URLSearchParams(cut === -1 || target[cut] === '#' ? '' : (target.slice(cut + 1).split('#')[0] ?? ''));

    let logged = false;
    const logOnce = (status: number) => {
      if (logged) return;
      logged = true;
      log(requestLine(method, path, status));
    };
    res.once('finish', () => {
      logOnce(res.statusCode);
    });
    // Closed before the answer was complete: the client went away.
    res.once('close', () => {
      logOnce(CLIENT_GONE);
    });

    // Only origin-form targets ("/path"); an absolute URL or "*" is not ours.
    if (!path.startsWith('/')) {
      sendText(res, 400, 'Bad request\n');
      return;
    }

    const found = router.match(method, path);
    if (found.kind === 'none') {
      notFound({ res, path });
      return;
    }
    if (found.kind === 'wrong-method') {
      const allow = found.allowed.join(', ');
      if (isApiPath(path)) {
        res.setHeader('Allow', allow);
        sendJson(res, 405, { code: 'method_not_allowed' });
      } else {
        sendText(res, 405, 'Method not allowed\n', { Allow: allow });
      }
      return;
    }

    const fail = (error: unknown) => {
      if (isClientGone(error)) {
        // Nobody is left to answer; the close is logged as such.
        res.destroy();
        return;
      }
      console.error(`zarn service: ${method} ${path} failed:`, error);
      if (res.headersSent) {
        res.destroy();
      } else if (isApiPath(path)) {
        sendJson(res, 500, { code: 'internal' });
      } else {
        sendText(res, 500, 'Internal server error\n');
      }
    };
    try {
      const result = found.handler({ req, res, method, path, query, params: found.params });
      if (result instanceof Promise) result.catch(fail);
    } catch (error) {
      fail(error);
    }
  };
}

export interface RunningServer {
  readonly server: Server;
  readonly url: string;
  readonly port: number;
  close(): Promise<void>;
}

/**
 * How long a connection may take, and how many one address may hold. The
 * service answers this machine over loopback: a client that needs longer
 * than seconds is stalled, not slow.
 */
export interface ConnectionLimits {
  /** From the connection (or the previous answer) to the end of the request's headers. */
  readonly headersMs: number;
  /** From the start of a request to the end of its body. */
  readonly requestMs: number;
  /** Between requests on a kept-alive connection. */
  readonly keepAliveMs: number;
  /** Without a byte either way, whatever the connection waits for. */
  readonly idleMs: number;
  /** Open connections of one address; office sockets, once upgraded, are not counted. */
  readonly perAddress: number;
}

export const CONNECTION_LIMITS: ConnectionLimits = {
  headersMs: 10_000,
  requestMs: 30_000,
  keepAliveMs: 5_000,
  idleMs: 15_000,
  perAddress: 64,
};

export interface ListenOptions {
  readonly host: string;
  readonly port: number;
  readonly limits?: ConnectionLimits;
}

/** Refuses connections beyond `perAddress` from one address. */
function capConnections(server: Server, perAddress: number): void {
  const open = new Map<string, number>();
  const counted = new WeakSet<Socket>();
  const release = (socket: Socket, address: string) => {
    if (!counted.delete(socket)) return;
    const left = (open.get(address) ?? 1) - 1;
    if (left > 0) open.set(address, left);
    else open.delete(address);
  };
  server.on('connection', (socket: Socket) => {
    const address = socket.remoteAddress ?? '';
    const count = open.get(address) ?? 0;
    if (count >= perAddress) {
      socket.destroy();
      return;
    }
    open.set(address, count + 1);
    counted.add(socket);
    socket.once('close', () => {
      release(socket, address);
    });
  });
  server.on('upgrade', (_req: IncomingMessage, socket: Socket) => {
    release(socket, socket.remoteAddress ?? '');
  });
}

export function listen(router: Router, log: LogSink, { host, port, limits = CONNECTION_LIMITS }: ListenOptions): Promise<RunningServer> {
  const server = createServer(
    {
      headersTimeout: limits.headersMs,
      requestTimeout: limits.requestMs,
      keepAliveTimeout: limits.keepAliveMs,
      // How often the two limits above are checked.
      connectionsCheckingInterval: Math.max(10, Math.min(1000, limits.headersMs / 4)),
    },
    createRequestListener(router, log),
  );
  // Without a listener of its own, a connection idle this long is closed.
  server.setTimeout(limits.idleMs);
  capConnections(server, limits.perAddress);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      const address = server.address() as AddressInfo;
      resolve({
        server,
        port: address.port,
        url: `http://${host}:${address.port}`,
        close: () =>
          new Promise<void>((done, fail) => {
            server.close((error) => {
              if (error) fail(error);
              else done();
            });
            // Keep-alive connections would otherwise hold the close open.
            server.closeIdleConnections();
          }),
      });
    });
  });
}
