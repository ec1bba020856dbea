// The page's REST request helpers. Every one uses fetch with the page's own
// cookies (the service's session cookie; the page never handles a token) and
// none retries by itself. The current space is added by the X-Space fetch
// wrapper unless a request names its own.
import { SPACE_HEADER } from '../router/fetchWrapper';
import { isPlainObject } from '../store/storage';

export const API_TIMEOUT_MS = 15_000;
export const AUTH_TIMEOUT_MS = 15_000;
export const BOARD_TIMEOUT_MS = 15_000;
export const LONG_DOCUMENT_TIMEOUT_MS = 20_000;

export type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

// A non-2xx answer. The message is the status as text; the parsed body (when
// it was JSON) is kept for callers that read its `code` or `error`.
export class ApiError extends Error {
  readonly status: number;
  readonly body: unknown;

  constructor(status: number, body?: unknown) {
    super(String(status));
    this.name = 'ApiError';
    this.status = status;
    this.body = body;
  }

  // The body's `code`, or "" when there is none.
  get code(): string {
    return isPlainObject(this.body) && typeof this.body['code'] === 'string' ? this.body['code'] : '';
  }
}

// Addresses are relative to the page's own origin.
export function apiUrl(url: string): string {
  return url.startsWith('/') ? `${window.location.origin}${url}` : url;
}

// An abort signal for a request: the caller's own, else one that fires after
// `ms`. `done` clears the timer once the answer (body included) is in.
function limit(signal: AbortSignal | undefined, ms: number): { signal: AbortSignal; done: () => void } {
  if (signal) return { signal, done: () => undefined };
  const controller = new AbortController();
  const timer = setTimeout(() => {
    controller.abort(new DOMException('timed out', 'TimeoutError'));
  }, ms);
  return {
    signal: controller.signal,
    done: () => {
      clearTimeout(timer);
    },
  };
}

function jsonInit(method: string, body: unknown, signal: AbortSignal | undefined, extra: Record<string, string> = {}): RequestInit {
  const headers: Record<string, string> = { Accept: 'application/json', ...extra };
  const init: RequestInit = { method, credentials: 'same-origin', cache: 'no-store', headers };
  if (signal) init.signal = signal;
  if (body !== undefined) {
    headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  return init;
}

// The parsed JSON of an answer, or undefined when it has none or it is not JSON.
async function readJson(response: Response): Promise<unknown> {
  try {
    const text = await response.text();
    return text === '' ? undefined : (JSON.parse(text) as unknown);
  } catch {
    return undefined;
  }
}

// Most JSON resources: GET by default; aborted after 15000 ms unless a signal
// is given; a non-2xx answer throws ApiError; 204 yields nothing.
export async function apiRequest<T = unknown>(
  url: string,
  method: Method = 'GET',
  body?: unknown,
  signal?: AbortSignal,
): Promise<T | undefined> {
  const limited = limit(signal, API_TIMEOUT_MS);
  try {
    const response = await fetch(apiUrl(url), jsonInit(method, body, limited.signal));
    if (!response.ok) throw new ApiError(response.status, await readJson(response));
    if (response.status === 204) return undefined;
    return (await response.json()) as T;
  } finally {
    limited.done();
  }
}

export interface FormAnswer {
  readonly ok: boolean;
  // 0 when the request did not reach the service (network failure, timeout).
  readonly status: number;
  // The JSON object of the answer, else an empty object.
  readonly body: Readonly<Record<string, unknown>>;
}

async function formRequest(method: Method, url: string, body: unknown, needsBody: boolean): Promise<FormAnswer> {
  const limited = limit(undefined, AUTH_TIMEOUT_MS);
  try {
    const response = await fetch(apiUrl(url), jsonInit(method, body, limited.signal));
    const parsed = await readJson(response);
    const object = isPlainObject(parsed) ? parsed : {};
    const ok = response.ok && (!needsBody || response.status === 204 || parsed !== undefined);
    return { ok, status: response.status, body: object };
  } catch {
    return { ok: false, status: 0, body: {} };
  } finally {
    limited.done();
  }
}

// The /api/auth/ endpoints and /api/join from the entry screen: POST JSON,
// never throws.
export function authRequest(url: string, body?: unknown): Promise<FormAnswer> {
  return formRequest('POST', url, body, false);
}

// The /api/admin/ endpoints and /api/invites: like authRequest, but a success
// also needs a JSON body or 204.
export function adminRequest(method: Method, url: string, body?: unknown): Promise<FormAnswer> {
  return formRequest(method, url, body, true);
}

export type DocumentKind = 'boards' | 'recordings' | 'workspaces';

export interface DocumentOptions {
  // The document's own space; else the current one (the fetch wrapper).
  readonly space?: string;
  // Opening a recording shared with the user uses the shorter limit.
  readonly timeoutMs?: number;
  readonly signal?: AbortSignal;
}

export function documentTimeout(kind: DocumentKind): number {
  return kind === 'boards' ? BOARD_TIMEOUT_MS : LONG_DOCUMENT_TIMEOUT_MS;
}

// Boards, recordings and workspaces: "/api/<kind>/<id><suffix>" in the
// document's own space; a non-2xx answer throws ApiError, 204 yields nothing.
export async function documentRequest<T = unknown>(
  kind: DocumentKind,
  id: string | number,
  suffix = '',
  method: Method = 'GET',
  body?: unknown,
  options: DocumentOptions = {},
): Promise<T | undefined> {
  const limited = timeoutSignal(options.timeoutMs ?? documentTimeout(kind), options.signal);
  const headers: Record<string, string> = options.space !== undefined && options.space !== '' ? { [SPACE_HEADER]: options.space } : {};
  try {
    const url = `/api/${kind}/${encodeURIComponent(String(id))}${suffix}`;
    const response = await fetch(apiUrl(url), jsonInit(method, body, limited.signal, headers));
    if (!response.ok) throw new ApiError(response.status, await readJson(response));
    if (response.status === 204) return undefined;
    return (await response.json()) as T;
  } finally {
    limited.cancel();
  }
}

// A failed games call: the service's own `error` text when it gave one,
// else the status.
export class GamesError extends ApiError {
  constructor(status: number, body: unknown) {
    super(status, body);
    this.name = 'GamesError';
    if (isPlainObject(body) && typeof body['error'] === 'string' && body['error'] !== '') this.message = body['error'];
  }
}

// The /api/games endpoints read the body even on failure.
export async function gamesRequest<T = unknown>(
  url: string,
  method: Method = 'GET',
  body?: unknown,
  signal?: AbortSignal,
): Promise<T | undefined> {
  const limited = limit(signal, API_TIMEOUT_MS);
  try {
    const response = await fetch(apiUrl(url), jsonInit(method, body, limited.signal));
    const parsed = await readJson(response);
    if (!response.ok) throw new GamesError(response.status, parsed);
    return parsed as T | undefined;
  } finally {
    limited.done();
  }
}

// /api/providers + suffix: no-store, non-2xx throws ApiError, 204 yields
// nothing. Time limits are the caller's (its signal).
export async function providerRequest<T = unknown>(
  suffix: string,
  method: Method = 'GET',
  body?: unknown,
  signal?: AbortSignal,
): Promise<T | undefined> {
  const init = jsonInit(method, body, signal);
  const response = await fetch(apiUrl(`/api/providers${suffix}`), init);
  if (!response.ok) throw new ApiError(response.status, await readJson(response));
  if (response.status === 204) return undefined;
  return (await response.json()) as T;
}

// Aborts after `ms`, or when `outer` aborts.
export function timeoutSignal(ms: number, outer?: AbortSignal): { signal: AbortSignal; cancel: () => void } {
  const controller = new AbortController();
  const timer = setTimeout(() => {
    controller.abort(new DOMException('timed out', 'TimeoutError'));
  }, ms);
  const onAbort = () => {
    controller.abort(outer?.reason);
  };
  outer?.addEventListener('abort', onAbort, { once: true });
  if (outer?.aborted) onAbort();
  return {
    signal: controller.signal,
    cancel: () => {
      clearTimeout(timer);
      outer?.removeEventListener('abort', onAbort);
    },
  };
}
