// A stand-in for the service in page unit tests: fetch answered by
// "METHOD /path" routes, every call recorded. A route's value is a JSON body
// (answered 200), a Response, an Error (a network failure), 'hang' (never
// answers until aborted) or a function of the call giving one of those.
import { vi } from 'vitest';

export interface ApiCall {
  readonly method: string;
  readonly path: string;
  readonly search: string;
  readonly body: unknown;
  readonly headers: Headers;
  readonly signal: AbortSignal | undefined;
}

type Answer = Response | Error | 'hang' | Record<string, unknown> | unknown[];
export type Route = Answer | ((call: ApiCall) => Answer | Promise<Answer>);

function toResponse(answer: Answer): Response | Error | 'hang' {
  if (answer instanceof Response || answer instanceof Error || answer === 'hang') return answer;
  return Response.json(answer);
}

export function json(body: unknown, status = 200): Response {
  return Response.json(body, { status });
}

export function fakeApi(routes: Record<string, Route | Route[]>) {
  const calls: ApiCall[] = [];
  const queues = new Map<string, Route[]>();
  const put = (key: string, route: Route | Route[]) => {
    queues.set(key, isRouteList(route) ? [...route] : [route]);
  };
  for (const [key, route] of Object.entries(routes)) put(key, route);

  const fetchFn = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const url = new URL(String(input instanceof Request ? input.url : input), window.location.origin);
    const method = (init.method ?? 'GET').toUpperCase();
    let body: unknown;
    if (typeof init.body === 'string') {
      try {
        body = JSON.parse(init.body) as unknown;
      } catch {
        body = init.body;
      }
    }
    const call: ApiCall = {
      method,
      path: url.pathname,
      search: url.search,
      body,
      headers: new Headers(init.headers),
      signal: init.signal ?? undefined,
    };
    calls.push(call);
    const queue = queues.get(`${method} ${url.pathname}`);
    // The last answer of a queue repeats.
    const route = queue && queue.length > 1 ? queue.shift() : queue?.[0];
    if (route === undefined) return Response.json({ code: 'not_found' }, { status: 404 });
    const answer = toResponse(typeof route === 'function' ? await route(call) : route);
    if (answer === 'hang') {
      return new Promise<Response>((_resolve, reject) => {
        init.signal?.addEventListener('abort', () => {
          reject(init.signal?.reason as Error);
        });
      });
    }
    if (answer instanceof Error) throw answer;
    return answer;
  });
  vi.stubGlobal('fetch', fetchFn);
  return {
    calls,
    // Calls of one route, in order.
    of: (key: string) => calls.filter((call) => `${call.method} ${call.path}` === key),
    // Replaces what a route answers from now on.
    set: put,
  };
}

// An array value is a queue of answers only when it is marked as one with
// `answers(...)`; a plain array is a JSON body.
const LIST = Symbol('answers');
function isRouteList(value: Route | Route[]): value is Route[] {
  return Array.isArray(value) && (value as { [LIST]?: boolean })[LIST] === true;
}

export function answers(...routes: Route[]): Route[] {
  const list = [...routes] as Route[] & { [LIST]?: boolean };
  list[LIST] = true;
  return list;
}
