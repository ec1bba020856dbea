// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { adminRequest, ApiError, apiRequest, authRequest, documentRequest, GamesError, gamesRequest, providerRequest } from './request';
import { TogetherState, togetherRequest } from './together';
import { storeFromStorage } from '../store/initialState';

interface Call {
  readonly url: string;
  readonly init: RequestInit;
}

// fetch that records each call and answers from a queue; an Error in the
// queue is thrown (a network failure), 'hang' never answers until aborted.
function fakeFetch(answers: (Response | Error | 'hang')[]) {
  const calls: Call[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((input: RequestInfo | URL, init: RequestInit = {}) => {
      calls.push({ url: typeof input === 'string' ? input : input instanceof URL ? input.href : input.url, init });
      const next = answers.shift() ?? new Response(null, { status: 204 });
      if (next === 'hang') {
        return new Promise<Response>((_resolve, reject) => {
          init.signal?.addEventListener('abort', () => {
            reject(init.signal?.reason as Error);
          });
        });
      }
      return next instanceof Error ? Promise.reject(next) : Promise.resolve(next);
    }),
  );
  return calls;
}

const header = (call: Call | undefined, name: string) => new Headers(call?.init.headers).get(name);

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('apiRequest', () => {
  it('sends JSON with the page cookies and no cache, and yields the parsed answer', async () => {
    const calls = fakeFetch([Response.json({ slug: 'team' })]);
    expect(await apiRequest('/api/spaces', 'POST', { space: 'Team' })).toEqual({ slug: 'team' });
    expect(calls[0]?.url).toBe(`${window.location.origin}/api/spaces`);
    expect(calls[0]?.init).toMatchObject({ method: 'POST', credentials: 'same-origin', cache: 'no-store', body: '{"space":"Team"}' });
    expect(header(calls[0], 'Content-Type')).toBe('application/json');
  });

  it('a GET sends no body and no content type', async () => {
    const calls = fakeFetch([Response.json({})]);
    await apiRequest('/api/me');
    expect(calls[0]?.init.method).toBe('GET');
    expect(calls[0]?.init.body).toBeUndefined();
    expect(header(calls[0], 'Content-Type')).toBeNull();
  });

  it('204 yields nothing', async () => {
    fakeFetch([new Response(null, { status: 204 })]);
    expect(await apiRequest('/api/profile', 'PUT', { name: 'A' })).toBeUndefined();
  });

  it.each([
    ['a JSON failure keeps its body', Response.json({ code: 'account' }, { status: 403 }), 403, 'account'],
    ['a failure without JSON', new Response('oops', { status: 502 }), 502, ''],
  ])('%s: a non-2xx answer throws ApiError with the status as message', async (_name, answer, status, code) => {
    fakeFetch([answer]);
    const error = await apiRequest('/api/spaces').catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status, message: String(status), code });
  });

  it('is aborted after 15000 ms without a signal of its own', async () => {
    vi.useFakeTimers();
    fakeFetch(['hang']);
    const result = apiRequest('/api/spaces').catch((caught: unknown) => caught);
    await vi.advanceTimersByTimeAsync(14_999);
    let settled = false;
    void result.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await result).toMatchObject({ name: 'TimeoutError' });
  });

  it('with a signal of its own it is not cut at 15000 ms', async () => {
    vi.useFakeTimers();
    const calls = fakeFetch(['hang']);
    const controller = new AbortController();
    const result = apiRequest('/api/spaces', 'GET', undefined, controller.signal).catch((caught: unknown) => caught);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(calls[0]?.init.signal?.aborted).toBe(false);
    controller.abort(new Error('left'));
    expect(await result).toMatchObject({ message: 'left' });
  });
});

describe('auth and admin form requests never throw', () => {
  it.each([
    [
      'auth: success',
      () => authRequest('/api/auth/login', { email: 'a@b.c' }),
      [Response.json({ id: 3 })],
      { ok: true, status: 200, body: { id: 3 } },
    ],
    [
      'auth: failure with code',
      () => authRequest('/api/auth/login', {}),
      [Response.json({ code: 'login' }, { status: 401 })],
      { ok: false, status: 401, body: { code: 'login' } },
    ],
    [
      'auth: 204 without body is OK',
      () => authRequest('/api/auth/logout'),
      [new Response(null, { status: 204 })],
      { ok: true, status: 204, body: {} },
    ],
    ['auth: a body that is not an object', () => authRequest('/api/join', {}), [Response.json([1])], { ok: true, status: 200, body: {} }],
    [
      'auth: network failure is status 0',
      () => authRequest('/api/join', {}),
      [new TypeError('offline')],
      { ok: false, status: 0, body: {} },
    ],
    [
      'admin: OK with a JSON body',
      () => adminRequest('POST', '/api/invites', { role: 'guest' }),
      [Response.json({ path: '/?invite=x' })],
      { ok: true, status: 200, body: { path: '/?invite=x' } },
    ],
    [
      'admin: OK without JSON is not OK',
      () => adminRequest('POST', '/api/invites', {}),
      [new Response('done', { status: 200 })],
      { ok: false, status: 200, body: {} },
    ],
    [
      'admin: 204 is OK',
      () => adminRequest('DELETE', '/api/admin/invites/3'),
      [new Response(null, { status: 204 })],
      { ok: true, status: 204, body: {} },
    ],
    [
      'admin: network failure',
      () => adminRequest('GET', '/api/admin/audit'),
      [new TypeError('offline')],
      { ok: false, status: 0, body: {} },
    ],
  ])('%s', async (_name, run, answers, expected) => {
    fakeFetch(answers);
    expect(await run()).toEqual(expected);
  });

  it('auth posts JSON', async () => {
    const calls = fakeFetch([Response.json({})]);
    await authRequest('/api/auth/reset', { email: 'a@b.c' });
    expect(calls[0]?.init).toMatchObject({ method: 'POST', credentials: 'same-origin', body: '{"email":"a@b.c"}' });
  });

  it('a hanging auth request ends as status 0 instead of holding the form', async () => {
    vi.useFakeTimers();
    fakeFetch(['hang']);
    const result = authRequest('/api/auth/login', {});
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await result).toEqual({ ok: false, status: 0, body: {} });
  });
});

describe('documentRequest', () => {
  it.each([
    ['boards', undefined, 15_000],
    ['workspaces', undefined, 20_000],
    ['recordings', undefined, 20_000],
    ['recordings', 15_000, 15_000],
  ] as const)('%s (limit %s) is aborted after %i ms', async (kind, timeoutMs, limit) => {
    vi.useFakeTimers();
    const calls = fakeFetch(['hang']);
    const result = documentRequest(kind, 7, '', 'GET', undefined, timeoutMs === undefined ? {} : { timeoutMs }).catch(
      (caught: unknown) => caught,
    );
    await vi.advanceTimersByTimeAsync(limit - 1);
    expect(calls[0]?.init.signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await result).toMatchObject({ name: 'TimeoutError' });
  });

  it('names the document space itself, else leaves it to the current one', async () => {
    const calls = fakeFetch([Response.json({ a: 1 }), Response.json({ b: 2 })]);
    expect(await documentRequest('boards', 7, '/rename', 'POST', { title: 'x' }, { space: 'other' })).toEqual({ a: 1 });
    await documentRequest('boards', 8);
    expect(calls[0]?.url).toBe(`${window.location.origin}/api/boards/7/rename`);
    expect(header(calls[0], 'X-Space')).toBe('other');
    expect(header(calls[1], 'X-Space')).toBeNull();
  });

  it('a non-2xx answer throws with the status', async () => {
    fakeFetch([new Response('', { status: 404 })]);
    await expect(documentRequest('workspaces', 1)).rejects.toMatchObject({ status: 404, message: '404' });
  });
});

describe('gamesRequest', () => {
  it.each([
    ['the error text of the body', Response.json({ error: 'Table is full' }, { status: 409 }), 'Table is full'],
    ['the status without one', new Response('', { status: 500 }), '500'],
  ])('a failure throws %s', async (_name, answer, message) => {
    fakeFetch([answer]);
    const error = await gamesRequest('/api/games/chess', 'POST').catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(GamesError);
    expect(error).toMatchObject({ message });
  });
});

describe('providerRequest', () => {
  it('addresses /api/providers + suffix without cache; 204 yields nothing; non-2xx throws', async () => {
    const calls = fakeFetch([new Response(null, { status: 204 }), Response.json({ code: 'guest' }, { status: 403 })]);
    expect(await providerRequest('/spotify', 'DELETE')).toBeUndefined();
    expect(calls[0]?.url).toBe(`${window.location.origin}/api/providers/spotify`);
    expect(calls[0]?.init.cache).toBe('no-store');
    await expect(providerRequest('')).rejects.toMatchObject({ status: 403, code: 'guest' });
  });
});

describe('together requests', () => {
  let store: AppStore;
  beforeEach(() => {
    localStorage.clear();
    setLocale('en');
    store = storeFromStorage();
  });

  it('success reloads the room state', async () => {
    fakeFetch([Response.json({ id: 1 })]);
    const reload = vi.fn(() => Promise.resolve());
    expect(await togetherRequest('/api/polls/3/vote', { choice: 1 }, { store, reload })).toBe(true);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a failure', new Response('', { status: 400 })],
    ['a network error', new TypeError('offline')],
  ])('%s shows the toast and does not reload', async (_name, answer) => {
    fakeFetch([answer]);
    const reload = vi.fn(() => Promise.resolve());
    expect(await togetherRequest('/api/events', {}, { store, reload })).toBe(false);
    expect(store.get().toast).toBe('That did not work. Try again.');
    expect(reload).not.toHaveBeenCalled();
  });

  it('the room state is tried once more after 1500 ms when not OK, and only the newest load applies', async () => {
    vi.useFakeTimers();
    fakeFetch([new Response('', { status: 503 }), Response.json({ events: [] })]);
    const state = new TogetherState(store);
    expect(await state.load()).toBe(false);
    expect(store.get().together).toBeNull();
    await vi.advanceTimersByTimeAsync(1_500);
    expect(store.get().together).toEqual({ events: [] });
  });
});
